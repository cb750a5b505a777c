/*
 * Paints the dialogs' pictures in code and registers them by name. AddAll hands PictureBook a
 * name, a paint function and, where needed, storage options; the functions capture nothing and
 * share only constants, so they can run in any order. A painter creates its own Image, draws from
 * back to front and returns it, so the order of its statements is the order of the layers. The
 * repeat options hold only while a picture's middle stays the same along that axis, so a change of
 * artwork may need a change in AddAll.
 */
#include "game/content/dialogs/DialogPictures.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/render/Painter.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "engine/text/TextPainter.h"
#include "game/content/PaintKit.h"
#include "game/content/pictures/PictureBook.h"

namespace game {

namespace {

using engine::Color;
using engine::Image;
using engine::Paint;
using engine::Painter;
using engine::Vector2;

// The pop-ups' palette: warm cream panels under an orange header, brown text,
// orange / green / slate buttons, a navy toast.
namespace palette {
constexpr Color kCreamTop = Color::Hex(0xFFFAEF);
constexpr Color kCreamBottom = Color::Hex(0xF7E5C6);
constexpr Color kPanelEdge = Color::Hex(0xD9923F);
constexpr Color kHeaderTop = Color::Hex(0xFFB947);
constexpr Color kHeaderBottom = Color::Hex(0xFF7A2E);
constexpr Color kHeaderSeam = Color::Hex(0xD9601C);
constexpr Color kShadow = Color::Hex(0x0A1024);
constexpr Color kOrangeTop = Color::Hex(0xFFCB4C);
constexpr Color kOrangeBottom = Color::Hex(0xFF8A1F);
constexpr Color kOrangeLip = Color::Hex(0xCF5F14);
constexpr Color kGreenTop = Color::Hex(0x8BE364);
constexpr Color kGreenBottom = Color::Hex(0x3AAE3C);
constexpr Color kGreenLip = Color::Hex(0x24822C);
constexpr Color kSlateTop = Color::Hex(0xC3CEDD);
constexpr Color kSlateBottom = Color::Hex(0x8D9CB4);
constexpr Color kSlateLip = Color::Hex(0x66758F);
constexpr Color kToastTop = Color::Hex(0x2B3349);
constexpr Color kToastBottom = Color::Hex(0x161B29);
} // namespace palette

// The header's gloss and the outlines derive their radii from this by taking off 10, 5 and 1, so
// it must stay above 10.
constexpr float kPanelRadius = 44;
// The header stripes repeat every kStripePeriod pixels along x, so a panel is stored
// as its two ends and one period.
constexpr int kStripePeriod = 70;

// Signed distance from the pixel centre p to a rounded rectangle (negative inside).
float RoundedRectDistance(Vector2 p, float x, float y, float w, float h, float r) {
    // Folds the plane into one quadrant and measures from the corner circle's centre. For a 100 x
    // 100 box with r = 44, a point 10 pixels to the right of the right edge's middle gives qx =
    // 54, qy = -6 and a distance of 54 - 44 = 10; the box's centre gives -6 - 44 = -50.
    float qx = std::fabs(p.x - (x + w * 0.5f)) - (w * 0.5f - r);
    float qy = std::fabs(p.y - (y + h * 0.5f)) - (h * 0.5f - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// A soft drop shadow under a rounded rectangle, `offsetY` pixels lower, fading over `blur` pixels.
// `opaqueOnTop`: an opaque shape of the same outline is painted over it next, so the
// shadow under the shape's straight middle would be covered anyway and is skipped.
void PaintShadow(Image& image, float x, float y, float w, float h, float r, float blur, float offsetY,
                 float strength, bool opaqueOnTop = false) {
    for (int j = 0; j < image.Height(); ++j) {
        int skip0 = 0, skip1 = 0;
        const float cy = static_cast<float>(j) + 0.5f;
        // Limited to the rows between the rounded corners. One pixel is left at each side so the
        // shape's softened edge still blends with shadow; for a panel at x = 40, 840 wide, columns
        // 41 to 878 are skipped.
        if (opaqueOnTop && cy > y + r + 1 && cy < y + h - r - 1) {
            skip0 = static_cast<int>(std::ceil(x + 1));
            skip1 = static_cast<int>(std::floor(x + w - 1));
        }
        for (int i = 0; i < image.Width(); ++i) {
            if (i >= skip0 && i < skip1) {
                // Lands on the last skipped column, as the loop's own increment then moves past
                // it.
                i = skip1 - 1;
                continue;
            }
            // Measuring from a point offsetY higher is what moves the shadow down.
            float d = RoundedRectDistance({i + 0.5f, j + 0.5f - offsetY}, x, y, w, h, r);
            // The fade starts 0.3 blur inside the outline and ends one blur outside. With blur 36
            // and strength 0.5, the outline itself has t of about 0.23 and an alpha of about 0.30.
            float t = std::clamp((d + blur * 0.3f) / (blur * 1.3f), 0.0f, 1.0f);
            float a = strength * (1 - t) * (1 - t);
            if (a > 0.002f) image.BlendPixel(i, j, palette::kShadow.WithAlpha(a));
        }
    }
}

using paintkit::Vertical;
using paintkit::White;

// Light diagonal stripes over the header band, kept inside the panel's rounded outline.
void PaintStripes(Image& image, float x, float y, float w, float h, float header) {
    constexpr float kPeriod = kStripePeriod, kWidth = 26;
    for (int j = static_cast<int>(y); j < static_cast<int>(y + header); ++j)
        for (int i = static_cast<int>(x); i < static_cast<int>(x + w); ++i) {
            Vector2 c{i + 0.5f, j + 0.5f};
            float inside = std::clamp(-RoundedRectDistance(c, x, y, w, h, kPanelRadius), 0.0f, 1.0f);
            // Position along the diagonal within one period. It grows by 1 per pixel in x, so a
            // shift of kStripePeriod gives the same stripe, which the panels' repeatX depends on.
            float u = std::fmod(c.x + c.y - x - y + 4 * kPeriod, kPeriod);
            // A stripe fills u from 0 to 26 of the 70, with softened edges.
            float stripe = std::clamp(std::min(u, kWidth - u) + 0.5f, 0.0f, 1.0f);
            if (inside * stripe > 0) image.BlendPixel(i, j, White(0.07f * inside * stripe));
        }
}

// A cream panel of w x h with a `header`-high orange band, inside a `margin` of shadow.
Image PaintPanel(int w, int h, int header, int margin) {
    // The image is larger than the panel: 840 x 800 with a margin of 40 makes 920 x 880, and the
    // panel itself starts at (40, 40).
    Image image(w + 2 * margin, h + 2 * margin);
    Painter p(image);
    const float x = static_cast<float>(margin), y = static_cast<float>(margin);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h), fhead = static_cast<float>(header);
    // The panel fill that follows must stay opaque and keep this outline, since the shadow is left
    // out beneath it.
    PaintShadow(image, x, y, fw, fh, kPanelRadius, margin * 0.9f, 12, 0.5f, /*opaqueOnTop=*/true);

    p.FillRoundedRect(x, y, fw, fh, kPanelRadius, Vertical(y, palette::kCreamTop, y + fh, palette::kCreamBottom));

    // The header: the panel's own outline cut at the band's bottom, so only its top corners round.
    p.SetClip(margin, margin, w, header);
    p.FillRoundedRect(x, y, fw, fh, kPanelRadius,
                      Vertical(y, palette::kHeaderTop, y + fhead, palette::kHeaderBottom));
    PaintStripes(image, x, y, fw, fh, fhead);
    p.FillRoundedRect(x + 14, y + 8, fw - 28, fhead * 0.42f, kPanelRadius - 10,
                      Vertical(y + 8, White(0.30f), y + 8 + fhead * 0.42f, White(0.04f)));
    // The highlight at y + fhead lies just below the clipped band and the outlines circle the
    // whole panel, so the clip has to go first.
    p.ClearClip();
    p.FillRect(x, y + fhead - 4, fw, 4, palette::kHeaderSeam.WithAlpha(0.55f));
    p.FillRect(x + 6, y + fhead, fw - 12, 3, White(0.7f));

    p.StrokeRoundedRect(x + 5, y + 5, fw - 10, fh - 10, kPanelRadius - 5, 4, White(0.75f));
    p.StrokeRoundedRect(x + 1, y + 1, fw - 2, fh - 2, kPanelRadius - 1, 3, palette::kPanelEdge);
    return image;
}

// A pill button with a darker lip along its bottom edge.
Image PaintButton(int w, int h, Color top, Color bottom, Color lip) {
    constexpr float kLip = 10;
    Image image(w, h);
    Painter p(image);
    // Lip and face are the same pill, 114 high for a 124 button; the lip sits 10 pixels lower, so
    // the face covers it but for a crescent at the bottom.
    const float fw = static_cast<float>(w), face = static_cast<float>(h) - kLip, r = face * 0.5f;
    p.FillRoundedRect(0, kLip, fw, face, r, lip);
    p.FillRoundedRect(0, 0, fw, face, r, Vertical(0, top, face, bottom));
    // The gradients run down, not across, which keeps the columns between the round ends alike, as
    // repeatX = 1 needs.
    p.FillRoundedRect(14, 6, fw - 28, face * 0.42f, r * 0.8f, Vertical(6, White(0.42f), 6 + face * 0.42f, White(0.06f)));
    p.StrokeRoundedRect(1.5f, 1.5f, fw - 3, face - 3, r - 1.5f, 3, White(0.35f));
    return image;
}

Image PaintCloseButton() {
    constexpr int kSize = 96;
    Image image(kSize, kSize);
    Painter p(image);
    const Vector2 c{48, 45};
    // The same disc 5 pixels lower shows as a dark lip; it ends at y = 94, inside the 96-pixel
    // image.
    p.FillCircle({48, 50}, 44, Color::Hex(0xA8281C));
    p.FillCircle(c, 44, Paint::Linear({0, 1}, Color::Hex(0xFF7B66), {0, 89}, Color::Hex(0xE23B2B)));
    p.StrokeCircle(c, 40, 6, Color::White());
    p.DrawLine({34, 31}, {62, 59}, 10, Color::White(), engine::LineCap::Round);
    p.DrawLine({62, 31}, {34, 59}, 10, Color::White(), engine::LineCap::Round);
    return image;
}

// A warm burst of light behind a reward.
Image PaintGlow() {
    constexpr int kSize = 460;
    constexpr float kRadius = 228;
    Image image(kSize, kSize);
    Painter p(image);
    const Vector2 c{kSize * 0.5f, kSize * 0.5f};
    const Paint rays = Paint::Radial(c, kRadius, Color(1, 0.97f, 0.78f, 0.75f), Color(1, 0.9f, 0.5f, 0));
    constexpr int kRays = 12;
    for (int k = 0; k < kRays; ++k) {
        // A ray is 0.24 radians wide and the next starts about 0.52 further on, so gaps slightly
        // wider than the rays remain.
        float a = k * 6.2831853f / kRays, half = 0.12f;
        p.FillPolygon({c, {c.x + kRadius * std::cos(a - half), c.y + kRadius * std::sin(a - half)},
                       {c.x + kRadius * std::cos(a + half), c.y + kRadius * std::sin(a + half)}},
                      rays);
    }
    // The halo's gradient runs out at 0.8 of the radius, about 182 pixels, leaving the ray tips
    // visible beyond it.
    p.FillCircle(c, kRadius, Paint::Radial(c, kRadius * 0.8f, Color(1, 0.93f, 0.55f, 0.9f), Color(1, 0.85f, 0.4f, 0)));
    return image;
}

// A four-pointed sparkle.
void Sparkle(Painter& p, Vector2 c, float size) {
    // `t` places the four inner corners close to the centre; with a factor of 0.5 the star would
    // become a plain diamond.
    float s = size, t = size * 0.22f;
    p.FillPolygon({{c.x, c.y - s}, {c.x + t, c.y - t}, {c.x + s, c.y}, {c.x + t, c.y + t}, {c.x, c.y + s},
                   {c.x - t, c.y + t}, {c.x - s, c.y}, {c.x - t, c.y - t}},
                  White(0.95f));
}

Image PaintGoldCoin() {
    constexpr int kSize = 256;
    Image image(kSize, kSize);
    Painter p(image);
    p.FillEllipse({128, 236}, {86, 14}, palette::kShadow.WithAlpha(0.18f));
    p.FillCircle({128, 134}, 106, Color::Hex(0xC27812));
    p.FillCircle({128, 122}, 106, Paint::Linear({60, 20}, Color::Hex(0xFFEC9A), {196, 228}, Color::Hex(0xF0A01C)));
    p.StrokeCircle({128, 122}, 98, 6, Color::Hex(0xFFF6C8).WithAlpha(0.85f));
    // Dark at the top and light at the bottom, the reverse of the disc around it, so the centre
    // looks sunken.
    p.FillCircle({128, 122}, 76, Paint::Linear({0, 46}, Color::Hex(0xF3A824), {0, 198}, Color::Hex(0xFFDC6A)));
    p.StrokeCircle({128, 122}, 76, 4, Color::Hex(0xC9820F));
    // Without a default font the coin is still painted, just without its sign.
    if (auto font = engine::Font::Default()) {
        engine::TextSettings s;
        s.fontSize = 96;
        s.anchor = engine::TextAnchor::MiddleCenter;
        s.horizontalOverflow = engine::HorizontalOverflow::Overflow;
        // A pale copy 4 pixels lower goes down first and the brown one covers most of it, which
        // makes the sign look engraved.
        engine::TextPainter::Draw(image, font.get(), "金", {52, 50, 152, 150}, Color::Hex(0xFFF4C2), s);
        engine::TextPainter::Draw(image, font.get(), "金", {52, 46, 152, 150}, Color::Hex(0xB86A08), s);
    }
    p.FillEllipse({92, 70}, {30, 16}, White(0.35f));
    Sparkle(p, {196, 54}, 22);
    return image;
}

Image PaintDiamond() {
    constexpr int kSize = 256;
    Image image(kSize, kSize);
    Painter p(image);
    p.FillEllipse({128, 238}, {80, 12}, palette::kShadow.WithAlpha(0.18f));
    // The top edge is at y = 62, the widest line at 106 and the tip at 226. The six facets reuse
    // these points, so neighbours share exact edges; reshape the stone here rather than in one
    // facet.
    const Vector2 tl{86, 62}, tr{170, 62}, gl{30, 106}, gr{226, 106}, cl{98, 106}, cr{158, 106}, tip{128, 226};
    p.FillPolygon({tl, gl, cl}, Color::Hex(0x86E6FF));
    p.FillPolygon({tl, tr, cr, cl}, Color::Hex(0xC4F4FF));
    p.FillPolygon({tr, gr, cr}, Color::Hex(0x4FC6F2));
    p.FillPolygon({gl, cl, tip}, Color::Hex(0x35A9E3));
    p.FillPolygon({cl, cr, tip}, Color::Hex(0x62CEF6));
    p.FillPolygon({cr, gr, tip}, Color::Hex(0x1D7EC6));
    p.StrokePolygon({tl, tr, gr, tip, gl}, 4, true, White(0.8f));
    p.DrawLine(gl, gr, 2.5f, White(0.55f));
    p.DrawLine(cl, tip, 2, White(0.4f));
    p.DrawLine(cr, tip, 2, White(0.4f));
    Sparkle(p, {188, 58}, 24);
    Sparkle(p, {66, 150}, 12);
    return image;
}

// The default picture of the new-item pop-up: a wheel.
Image PaintWheel() {
    constexpr int kSize = 240;
    Image image(kSize, kSize);
    Painter p(image);
    const Vector2 c{120, 116};
    p.FillEllipse({120, 226}, {80, 10}, palette::kShadow.WithAlpha(0.18f));
    p.FillCircle(c, 104, Color::Hex(0x262A35));
    for (int k = 0; k < 24; ++k) {
        float a = k * 6.2831853f / 24;
        Vector2 d{std::cos(a), std::sin(a)};
        p.DrawLine({c.x + d.x * 90, c.y + d.y * 90}, {c.x + d.x * 102, c.y + d.y * 102}, 7, Color::Hex(0x3A4050));
    }
    p.FillCircle(c, 68, Paint::Linear({60, 50}, Color::Hex(0xF1F4F8), {180, 180}, Color::Hex(0x8C96A6)));
    for (int k = 0; k < 6; ++k) {
        // The extra 0.26 radians, about 15 degrees, turns the spokes so that none lies level or
        // upright.
        float a = k * 6.2831853f / 6 + 0.26f;
        p.DrawLine(c, {c.x + std::cos(a) * 60, c.y + std::sin(a) * 60}, 12, Color::Hex(0x5D6676), engine::LineCap::Round);
    }
    p.StrokeCircle(c, 62, 5, Color::Hex(0xFF8A1F));
    p.FillCircle(c, 20, Paint::Linear({0, 96}, Color::Hex(0xB9C1CE), {0, 136}, Color::Hex(0x4B5362)));
    p.StrokeCircle(c, 98, 3, White(0.12f));
    return image;
}

// The frame the new-item picture sits on when no quality background is given.
Image PaintItemSlot() {
    constexpr int kSize = 280;
    Image image(kSize, kSize);
    Painter p(image);
    p.FillRoundedRect(0, 0, kSize, kSize, 36, Vertical(0, Color::Hex(0xEEF2F9), kSize, Color::Hex(0xC6D1E4)));
    // The outline radii shrink with their inset (36 - 5 = 31, 36 - 1 = 35), so the corners stay
    // concentric.
    p.StrokeRoundedRect(5, 5, kSize - 10, kSize - 10, 31, 5, White(0.9f));
    p.StrokeRoundedRect(1, 1, kSize - 2, kSize - 2, 35, 2, Color::Hex(0x93A3C0));
    return image;
}

Image PaintPlayIcon() {
    constexpr int kSize = 56;
    Image image(kSize, kSize);
    Painter p(image);
    p.FillCircle({28, 28}, 26, White(0.96f));
    p.FillPolygon({{22, 16}, {41, 28}, {22, 40}}, palette::kGreenBottom);
    return image;
}

// The page under the long texts of the terms and the privacy policy.
Image PaintTextBox(int w, int h) {
    Image image(w, h);
    Painter p(image);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    p.FillRoundedRect(0, 0, fw, fh, 28, Color::Hex(0xFFFDF8));
    p.SetClip(0, 0, w, 28); // a soft inner shade along the top edge
    // Reaches the page's own colour at 28, where the clip ends, so no seam shows.
    p.FillRoundedRect(0, 0, fw, fh, 28, Vertical(0, Color::Hex(0xEBDCC0).WithAlpha(0.7f), 28, Color::Hex(0xFFFDF8)));
    p.ClearClip();
    p.StrokeRoundedRect(1.5f, 1.5f, fw - 3, fh - 3, 26.5f, 3, Color::Hex(0xE8D3AE));
    return image;
}

// The toast: a navy pill of height 100 with a soft shadow, cut into a left cap,
// a middle column that stretches with the text, and a right cap.
struct ToastPieces {
    Image left, middle, right;
};

Image Crop(const Image& source, int x, int y, int w, int h) {
    Image out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) out.SetPixel(i, j, source.GetPixel(x + i, y + j));
    return out;
}

ToastPieces PaintToast() {
    // kCap equals the pill's corner radius, so the rounded ends fall wholly in the caps and the
    // four middle columns are alike and can stretch.
    constexpr int kMargin = 16, kCap = 50, kMiddle = 4, kHeight = 100;
    constexpr int kWidth = 2 * (kMargin + kCap) + kMiddle;
    Image pill(kWidth, kHeight + 2 * kMargin);
    Painter p(pill);
    const float x = kMargin, y = kMargin, w = 2 * kCap + kMiddle, r = kHeight * 0.5f;
    // `opaqueOnTop` stays false: the pill is 94% opaque, so the shadow shows through its middle
    // and must be painted there.
    PaintShadow(pill, x, y, w, kHeight, r, 14, 4, 0.45f);
    p.FillRoundedRect(x, y, w, kHeight, r,
                      Vertical(y, palette::kToastTop.WithAlpha(0.94f), y + kHeight, palette::kToastBottom.WithAlpha(0.94f)));
    p.StrokeRoundedRect(x + 1.5f, y + 1.5f, w - 3, kHeight - 3, r - 1.5f, 2.5f, White(0.16f));
    const int side = kMargin + kCap;
    return {Crop(pill, 0, 0, side, pill.Height()), Crop(pill, side, 0, kMiddle, pill.Height()),
            Crop(pill, side + kMiddle, 0, side, pill.Height())};
}

void AddAll() {
    auto add = [](const std::string& name, std::function<Image()> paint, PictureOptions options = {}) {
        PictureBook::Add(name, std::move(paint), options);
    };
    // The three parts each repaint the whole pill and keep their own cut, so they need no shared
    // image and still join.
    add("Dialog/ToastLeft", [] { return PaintToast().left; });
    add("Dialog/ToastMiddle", [] { return PaintToast().middle; });
    add("Dialog/ToastRight", [] { return PaintToast().right; });
    // The repeat must be a whole stripe period, or the header's stripes would break where the
    // middle repeats.
    add("Dialog/PanelReward", [] { return PaintPanel(840, 800, 130, 40); }, {.repeatX = kStripePeriod});
    add("Dialog/PanelPrivacyInfo", [] { return PaintPanel(900, 1180, 130, 40); }, {.repeatX = kStripePeriod});
    add("Dialog/PanelPrivacyPage", [] { return PaintPanel(940, 1640, 130, 40); }, {.repeatX = kStripePeriod});
    // Repeats both ways: away from the border, corners and top shade the page is one flat colour.
    add("Dialog/PageTextBox", [] { return PaintTextBox(840, 1270); }, {.repeatX = 1, .repeatY = 1});
    add("Dialog/ButtonOrange", [] { return PaintButton(360, 124, palette::kOrangeTop, palette::kOrangeBottom, palette::kOrangeLip); }, {.repeatX = 1});
    add("Dialog/ButtonGreen", [] { return PaintButton(420, 124, palette::kGreenTop, palette::kGreenBottom, palette::kGreenLip); }, {.repeatX = 1});
    add("Dialog/ButtonGray", [] { return PaintButton(360, 124, palette::kSlateTop, palette::kSlateBottom, palette::kSlateLip); }, {.repeatX = 1});
    add("Dialog/CloseButton", [] { return PaintCloseButton(); });
    add("Dialog/Glow", [] { return PaintGlow(); });
    // Repeats along x alone, as the slot's gradient changes down its height.
    add("Dialog/ItemSlot", [] { return PaintItemSlot(); }, {.repeatX = 1});
    add("Dialog/EquipIcon", [] { return PaintWheel(); });
    add("Dialog/PlayIcon", [] { return PaintPlayIcon(); });
    PictureBook::Add("DialogGoldIcon", [] { return PaintGoldCoin(); }, {.drawsText = true});
    add("DialogDiamondIcon", [] { return PaintDiamond(); });
}

} // namespace

void RegisterDialogPictures() { AddAll(); }

} // namespace game
