/*
 * Paints the race screen's pictures at sizes fixed in the code and hands them to PictureBook by
 * name. Each painter makes its own Image, draws on it from back to front and returns it; they
 * share no state. Painters that take colours serve several names, such as the pill behind three
 * buttons. AddAll ties names to painters and colours, so a new picture needs an entry there. None
 * of the painters draws text or numbers.
 */
#include "game/content/hud/HudPictures.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/render/Painter.h"
#include "engine/render/Texture.h"
#include "game/content/PaintKit.h"
#include "game/content/pictures/PictureBook.h"

namespace game {

namespace {

using engine::Color;
using engine::Image;
using engine::Paint;
using engine::Painter;
using engine::Vector2;

using paintkit::Vertical;
using paintkit::White;

// A glossy pill with a darker lip under it: the game's big buttons.
Image PaintPill(int w, int h, Color top, Color bottom, Color lip) {
    // The lip's share comes off the height before the face is sized, so both fit in h. For h = 200
    // the lip is 16, the face 184 and the corner radius 92.
    const float kLip = h * 0.08f;
    Image image(w, h);
    Painter p(image);
    const float fw = static_cast<float>(w), face = static_cast<float>(h) - kLip, r = face * 0.5f;
    // The lip is a full copy of the face moved down by kLip. The face painted next covers all but
    // its lower rim.
    p.FillRoundedRect(0, kLip, fw, face, r, lip);
    p.FillRoundedRect(0, 0, fw, face, r, Vertical(0, top, face, bottom));
    // The gloss covers 0.07 to 0.47 of the face height, and its gradient uses the same two limits.
    // Change the rectangle and the gradient together, or the fade no longer ends at its edge.
    p.FillRoundedRect(face * 0.18f, face * 0.07f, fw - face * 0.36f, face * 0.4f, r * 0.8f,
                      Vertical(face * 0.07f, White(0.5f), face * 0.47f, White(0.05f)));
    // Inset by half of the 4-pixel line, with the radius reduced by the same 2 so the outline
    // stays parallel to the face.
    p.StrokeRoundedRect(2, 2, fw - 4, face - 4, r - 2, 4, White(0.45f));
    return image;
}

// The speedometer's plate: a slanted dark band with an orange edge, so the
// number on it reads as leaning forward.
Image PaintSpeedPanel() {
    constexpr int kW = 460, kH = 210;
    // How far the bottom of each shape lies to the left of its top. The plate and both stripes use
    // the same shift over the same 200 pixels of height, which keeps their edges parallel.
    constexpr float kSlant = 56;
    Image image(kW, kH);
    Painter p(image);
    // Shadow, set 8 pixels right and reaching 10 below the plate, which is why the plate stops
    // short of the image's right and bottom edges.
    p.FillPolygon({{kSlant + 8, 8}, {kW, 8}, {kW - kSlant, kH}, {8, kH}}, Color::Hex(0x050812).WithAlpha(0.35f));
    p.FillPolygon({{kSlant, 0}, {kW - 8, 0}, {kW - 8 - kSlant, kH - 10}, {0, kH - 10}},
                  Paint::Linear({0, 0}, Color::Hex(0x1B2440).WithAlpha(0.88f), {0, kH}, Color::Hex(0x0B1022).WithAlpha(0.88f)));
    p.FillPolygon({{kSlant, 0}, {kSlant + 22, 0}, {22, kH - 10}, {0, kH - 10}}, Color::Hex(0xFF8A1F));
    p.FillPolygon({{kSlant + 36, 0}, {kSlant + 46, 0}, {46, kH - 10}, {36, kH - 10}}, Color::Hex(0xFFC94A));
    p.DrawLine({kSlant + 40, 3}, {kW - 12, 3}, 3, White(0.35f));
    return image;
}

Image PaintProgressTrack() {
    constexpr int kW = 900, kH = 30;
    Image image(kW, kH);
    Painter p(image);
    p.FillRoundedRect(0, 0, kW, kH, kH * 0.5f, Color::Hex(0x0B1022).WithAlpha(0.6f));
    p.StrokeRoundedRect(1.5f, 1.5f, kW - 3, kH - 3, kH * 0.5f - 1.5f, 3, White(0.85f));
    return image;
}

// Has the same canvas as the track. Its inset of 4 keeps it clear of the track's 3-pixel outline
// when one is laid exactly over the other.
Image PaintProgressFill() {
    constexpr int kW = 900, kH = 30;
    Image image(kW, kH);
    Painter p(image);
    p.FillRoundedRect(4, 4, kW - 8, kH - 8, (kH - 8) * 0.5f,
                      Paint::Linear({0, 0}, Color::Hex(0xFFD84A), {kW, 0}, Color::Hex(0xFF6A1A)));
    p.FillRoundedRect(10, 6, kW - 20, 7, 3.5f, White(0.45f));
    return image;
}

// The player's pin above the progress bar: an orange head with a helmet visor.
Image PaintRiderMarker() {
    constexpr int kW = 84, kH = 100;
    Image image(kW, kH);
    Painter p(image);
    const Vector2 c{42, 40};
    // The pointer goes first so that the head hides its flat top. At y = 58 the head is about 33
    // pixels wide on each side of the centre and the pointer only 22, so its corners stay covered.
    p.FillPolygon({{20, 58}, {64, 58}, {42, 96}}, Color::White());
    p.FillCircle(c, 38, Color::White());
    // Radius 31 inside 38 leaves a white ring 7 pixels wide. The gradient runs from 9 to 71, the
    // top and bottom of this disc (40 - 31 and 40 + 31).
    p.FillCircle(c, 31, Paint::Linear({0, 9}, Color::Hex(0xFFB23D), {0, 71}, Color::Hex(0xF0561B)));
    p.FillRoundedRect(22, 30, 40, 18, 9, Color::Hex(0x1B2440));
    p.FillRoundedRect(27, 33, 16, 5, 2.5f, White(0.6f));
    return image;
}

// A small chequered flag on a pole: the finish end of the progress bar.
Image PaintFinishFlag() {
    constexpr int kSize = 72;
    Image image(kSize, kSize);
    Painter p(image);
    p.DrawLine({14, 6}, {14, 68}, 5, Color::White(), engine::LineCap::Round);
    constexpr int kCells = 4;
    const float x0 = 16, y0 = 8, cell = 12;
    // The white sheet serves as the light squares and, being one pixel larger on each side, as a
    // thin border. The loop therefore paints just the dark squares, 6 of the 12.
    p.FillRect(x0 - 1, y0 - 1, cell * kCells + 2, cell * 3 + 2, Color::White());
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < kCells; ++i)
            if ((i + j) % 2 == 0) p.FillRect(x0 + i * cell, y0 + j * cell, cell, cell, Color::Hex(0x151A28));
    return image;
}

// Capsule shared by the ordinary rows and the player's row. The colours may carry alpha, which is
// how the ordinary rows come out translucent.
Image PaintRankRow(Color top, Color bottom, Color edge) {
    constexpr int kW = 300, kH = 84;
    Image image(kW, kH);
    Painter p(image);
    p.FillRoundedRect(0, 0, kW, kH, kH * 0.5f, Vertical(0, top, kH, bottom));
    p.StrokeRoundedRect(1.5f, 1.5f, kW - 3, kH - 3, kH * 0.5f - 1.5f, 3, edge);
    return image;
}

Image PaintPlaceBadge(Color top, Color bottom) {
    constexpr int kSize = 64;
    Image image(kSize, kSize);
    Painter p(image);
    // Shadow 3 pixels below the disc. Its lowest point is 34 + 29 = 63, so in an image of 64 there
    // is no room for a larger offset.
    p.FillCircle({32, 34}, 29, Color::Hex(0x050812).WithAlpha(0.35f));
    p.FillCircle({32, 31}, 29, Paint::Linear({0, 2}, top, {0, 60}, bottom));
    p.StrokeCircle({32, 31}, 27, 3, White(0.8f));
    return image;
}

Image PaintBackButton() {
    constexpr int kSize = 104;
    Image image(kSize, kSize);
    Painter p(image);
    const Vector2 c{52, 49};
    // Lower edge of the button: the same radius as the face but 6 pixels down, ending at 103 of
    // 104.
    p.FillCircle({52, 55}, 48, Color::Hex(0x1C4E9A));
    p.FillCircle(c, 48, Paint::Linear({0, 1}, Color::Hex(0x6FC3FF), {0, 97}, Color::Hex(0x2F7BE0)));
    p.StrokeCircle(c, 44, 5, Color::White());
    // The shaft and both arrow strokes meet at (36, 49), level with the face's centre. Moving the
    // tip means changing all three lines.
    p.DrawLine({64, 49}, {36, 49}, 10, Color::White(), engine::LineCap::Round);
    p.DrawLine({36, 49}, {50, 34}, 10, Color::White(), engine::LineCap::Round);
    p.DrawLine({36, 49}, {50, 64}, 10, Color::White(), engine::LineCap::Round);
    return image;
}

// The results header: a ribbon with folded tails.
Image PaintRibbon(Color top, Color bottom, Color fold) {
    constexpr int kW = 760, kH = 170;
    Image image(kW, kH);
    Painter p(image);
    // Tails come before the band, which covers their inner 40 pixels. They reach down to 150 and
    // the band to 132, so a strip of each tail shows below it. The point at (40, 95) cuts the
    // notch, halfway between 40 and 150.
    p.FillPolygon({{0, 40}, {110, 40}, {110, 150}, {0, 150}, {40, 95}}, fold);
    p.FillPolygon({{kW, 40}, {kW - 110, 40}, {kW - 110, 150}, {kW, 150}, {kW - 40, 95}}, fold);
    // Shades the corner where the tail passes behind the band. The right-hand shapes are the left
    // ones mirrored, with x replaced by kW - x.
    p.FillPolygon({{70, 130}, {110, 150}, {110, 130}}, Color::Hex(0x050812).WithAlpha(0.4f));
    p.FillPolygon({{kW - 70, 130}, {kW - 110, 150}, {kW - 110, 130}}, Color::Hex(0x050812).WithAlpha(0.4f));
    p.FillRoundedRect(70, 0, kW - 140, 132, 18, Vertical(0, top, 132, bottom));
    p.FillRoundedRect(84, 8, kW - 168, 48, 14, Vertical(8, White(0.4f), 56, White(0.04f)));
    p.StrokeRoundedRect(74, 4, kW - 148, 124, 15, 4, White(0.55f));
    return image;
}

// A reward cell on the results card: a sunken cream slot.
Image PaintRewardCell() {
    constexpr int kW = 320, kH = 130;
    Image image(kW, kH);
    Painter p(image);
    p.FillRoundedRect(0, 0, kW, kH, 30, Vertical(0, Color::Hex(0xEBD6B0), kH, Color::Hex(0xF8EBD2)));
    p.StrokeRoundedRect(1.5f, 1.5f, kW - 3, kH - 3, 28.5f, 3, Color::Hex(0xD9B680));
    return image;
}

// A soft vertical shade: clear at the top, darkest at the bottom.
Image PaintShade() {
    constexpr int kW = 4, kH = 256;
    // Every row has one colour, so a width of 4 is enough for a picture meant to be stretched
    // sideways.
    Image image(kW, kH);
    for (int j = 0; j < kH; ++j) {
        // Dividing by kH - 1 makes t exactly 1 in the last row, which gets the full 0.7 alpha.
        // Squaring t keeps the upper part faint: row 128 has an alpha of about 0.18.
        const float t = static_cast<float>(j) / (kH - 1);
        for (int i = 0; i < kW; ++i) image.SetPixel(i, j, Color::Hex(0x0A1024).WithAlpha(0.7f * t * t));
    }
    return image;
}

void AddAll() {
    // Entries that pass no options get the defaults of PictureOptions.
    auto add = [](const std::string& name, std::function<Image()> paint, PictureOptions options = {}) {
        PictureBook::Add(name, std::move(paint), options);
    };
    add("Hud/StartButton", [] { return PaintPill(640, 200, Color::Hex(0xFFD54A), Color::Hex(0xFF8A1F), Color::Hex(0xC4560F)); }, {.repeatX = 1});
    add("Hud/VideoButton", [] { return PaintPill(560, 160, Color::Hex(0x8BE364), Color::Hex(0x36A83A), Color::Hex(0x217A29)); }, {.repeatX = 1});
    add("Hud/CancelButton", [] { return PaintPill(340, 100, Color::Hex(0xC3CEDD), Color::Hex(0x8D9CB4), Color::Hex(0x66758F)); }, {.repeatX = 1});
    add("Hud/SpeedPanel", [] { return PaintSpeedPanel(); }, {.repeatX = 1});
    add("Hud/ProgressTrack", [] { return PaintProgressTrack(); });
    add("Hud/ProgressFill", [] { return PaintProgressFill(); });
    add("Hud/RiderMarker", [] { return PaintRiderMarker(); });
    add("Hud/FinishFlag", [] { return PaintFinishFlag(); });
    // Ordinary rows are see-through at 0.78 alpha, while the player's row below is opaque and so
    // stands out.
    add("Hud/RankRow", [] { return PaintRankRow(Color::Hex(0x1B2440).WithAlpha(0.78f), Color::Hex(0x0B1022).WithAlpha(0.78f), White(0.35f)); });
    add("Hud/RankRowPlayer", [] { return PaintRankRow(Color::Hex(0xFFB23D), Color::Hex(0xF0641B), Color::White()); });
    add("Hud/PlaceGold", [] { return PaintPlaceBadge(Color::Hex(0xFFE27A), Color::Hex(0xE9A514)); });
    add("Hud/PlaceSilver", [] { return PaintPlaceBadge(Color::Hex(0xF1F4F8), Color::Hex(0xA5B0C0)); });
    add("Hud/PlaceBronze", [] { return PaintPlaceBadge(Color::Hex(0xF4B98A), Color::Hex(0xB8672E)); });
    add("Hud/PlacePlain", [] { return PaintPlaceBadge(Color::Hex(0x59688A), Color::Hex(0x2D3957)); });
    add("Hud/BackButton", [] { return PaintBackButton(); });
    add("Hud/RibbonWin", [] { return PaintRibbon(Color::Hex(0xFFCB4C), Color::Hex(0xFF7A1F), Color::Hex(0xC9520F)); }, {.repeatX = 1});
    add("Hud/RibbonFailed", [] { return PaintRibbon(Color::Hex(0xA9B6CB), Color::Hex(0x66758F), Color::Hex(0x46526A)); }, {.repeatX = 1});
    add("Hud/RewardCell", [] { return PaintRewardCell(); }, {.repeatX = 1});
    add("Hud/Shade", [] { return PaintShade(); });
}

} // namespace

// Keeps no record of earlier calls: each call hands every entry to PictureBook again.
void RegisterHudPictures() { AddAll(); }

} // namespace game
