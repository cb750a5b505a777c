/*
 * Draws the widget parts for the currency and level counters and adds them to PictureBook under
 * "Progress/" names. The same entry point registers the bold font and the daily sign-in pictures,
 * so a single call sets up all three groups. The coin, the medal and the plus button share one
 * recipe: a dark disc a few pixels lower for thickness, a gradient face over it, a light rim, then
 * the symbol. Coordinates are fixed pixels on each picture's own canvas, with y growing downwards,
 * so changing a canvas size means moving the shapes too.
 */
#include "game/content/progress/ProgressPictures.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/render/Painter.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "game/content/BoldFont.h"
#include "game/content/pictures/PictureBook.h"
#include "game/content/PaintKit.h"
#include "game/content/progress/DaySignPictures.h"

namespace game {

namespace {

using engine::Color;
using engine::Image;
using engine::Paint;
using engine::Painter;
using engine::Vector2;

using paintkit::kPi;

using paintkit::Vertical;
using paintkit::White;

// Translucent navy so the pill reads on both the bright menu and the race view.
Image PaintPill() {
    constexpr int kW = 260, kH = 72;
    Image image(kW, kH);
    Painter p(image);
    const float r = kH * 0.5f;
    p.FillRoundedRect(0, 2, kW, kH - 2, r, Color::Hex(0x05070F).WithAlpha(0.45f));
    // The face is 68 high and its radius is 36 - 2 = 34, exactly half, so both ends are full half
    // circles. The 4 rows left below show the shadow.
    p.FillRoundedRect(0, 0, kW, kH - 4, r - 2,
                      Vertical(0, Color::Hex(0x2A3350).WithAlpha(0.92f), kH - 4, Color::Hex(0x121829).WithAlpha(0.92f)));
    // The gloss fades to fully transparent at its own lower edge, so no line shows across the
    // pill.
    p.FillRoundedRect(10, 4, kW - 20, (kH - 4) * 0.4f, r * 0.7f, Vertical(4, White(0.16f), 4 + (kH - 4) * 0.4f, White(0.0f)));
    p.StrokeRoundedRect(1.5f, 1.5f, kW - 3, kH - 7, r - 3.5f, 2.5f, White(0.22f));
    return image;
}

// A four-pointed glint: tips at distance `s` alternate with waist points at 0.24 * s on both axes.
// With s = 10 the waist points are 2.4 away, which makes the arms thin.
void Sparkle(Painter& p, Vector2 c, float s) {
    const float t = s * 0.24f;
    p.FillPolygon({{c.x, c.y - s}, {c.x + t, c.y - t}, {c.x + s, c.y}, {c.x + t, c.y + t}, {c.x, c.y + s},
                   {c.x - t, c.y + t}, {c.x - s, c.y}, {c.x - t, c.y - t}},
                  White(0.95f));
}

// Returns the outline as 2 * points corners, alternating between the outer and the inner radius.
// The result suits both filling and a closed stroke.
std::vector<Vector2> Star(Vector2 c, float outer, float inner, int points = 5) {
    std::vector<Vector2> out;
    for (int k = 0; k < points * 2; ++k) {
        // Starts at -90 degrees, which is straight up because y grows downwards. Five points give
        // steps of 36 degrees, so the first inner corner is at -54.
        const float a = -kPi / 2 + k * kPi / points;
        const float r = k % 2 == 0 ? outer : inner;
        out.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return out;
}

Image PaintGoldCoin() {
    constexpr int kSize = 96;
    Image image(kSize, kSize);
    Painter p(image);
    const Vector2 c{48, 45};
    p.FillCircle({48, 50}, 40, Color::Hex(0xB86A0C));
    p.FillCircle(c, 40, Paint::Linear({20, 8}, Color::Hex(0xFFEFA0), {76, 84}, Color::Hex(0xF09A18)));
    p.StrokeCircle(c, 36.5f, 2.5f, Color::Hex(0xFFF6C8).WithAlpha(0.9f));
    // The gradient runs the other way from the rim's, dark above and light below, which makes the
    // middle look sunken.
    p.FillCircle(c, 28, Paint::Linear({0, 17}, Color::Hex(0xF0A020), {0, 73}, Color::Hex(0xFFD760)));
    p.StrokeCircle(c, 28, 2, Color::Hex(0xC47C10));
    // An embossed star on the face.
    p.FillPolygon(Star({48, 47}, 17, 7.5f), Color::Hex(0xFFF1B8));
    // Covers the light star except for the 2 pixels by which that one is lower, and this remaining
    // edge gives the relief.
    p.FillPolygon(Star({48, 45}, 17, 7.5f), Color::Hex(0xC97A0A));
    p.FillEllipse({34, 24}, {11, 6}, White(0.4f));
    Sparkle(p, {76, 16}, 9);
    return image;
}

Image PaintDiamond() {
    constexpr int kSize = 96;
    Image image(kSize, kSize);
    Painter p(image);
    // The corners shared by all facets: the flat top at y = 20, the widest line at y = 38 and the
    // tip at y = 86. Neighbouring facets use the same points, so moving one here leaves no gap
    // between them.
    const Vector2 tl{32, 20}, tr{64, 20}, gl{10, 38}, gr{86, 38}, cl{37, 38}, cr{59, 38}, tip{48, 86};
    p.FillPolygon({{tl.x, tl.y + 3}, {tr.x, tr.y + 3}, {gr.x, gr.y + 3}, {tip.x, tip.y + 3}, {gl.x, gl.y + 3}},
                  Color::Hex(0x0C4F8A).WithAlpha(0.6f));
    p.FillPolygon({tl, gl, cl}, Color::Hex(0x86E6FF));
    p.FillPolygon({tl, tr, cr, cl}, Color::Hex(0xC8F5FF));
    p.FillPolygon({tr, gr, cr}, Color::Hex(0x4FC6F2));
    p.FillPolygon({gl, cl, tip}, Color::Hex(0x35A9E3));
    p.FillPolygon({cl, cr, tip}, Color::Hex(0x62CEF6));
    p.FillPolygon({cr, gr, tip}, Color::Hex(0x1D7EC6));
    // Drawn after the facets, so the light outline covers their outer edges.
    p.StrokePolygon({tl, tr, gr, tip, gl}, 2.5f, true, White(0.85f));
    p.DrawLine(gl, gr, 1.5f, White(0.55f));
    Sparkle(p, {72, 16}, 10);
    return image;
}

// A violet medal with a gold star: the level.
Image PaintLevelBadge() {
    constexpr int kSize = 96;
    Image image(kSize, kSize);
    Painter p(image);
    const Vector2 c{48, 45};
    p.FillCircle({48, 50}, 40, Color::Hex(0x3A1F7A));
    p.FillCircle(c, 40, Paint::Linear({20, 8}, Color::Hex(0xB99BFF), {76, 84}, Color::Hex(0x5B34C8)));
    p.StrokeCircle(c, 36.5f, 2.5f, White(0.7f));
    // A brown copy 3 pixels lower, drawn first so that it shows only below the gold star's edges.
    p.FillPolygon(Star({48, 49}, 27, 12), Color::Hex(0x8A4A06));
    p.FillPolygon(Star({48, 46}, 27, 12), Paint::Linear({0, 20}, Color::Hex(0xFFF08A), {0, 70}, Color::Hex(0xFFA81E)));
    // The same centre and radii as the gold star, so the line follows its edge; change them
    // together.
    p.StrokePolygon(Star({48, 46}, 27, 12), 1.5f, true, White(0.8f));
    p.FillEllipse({34, 24}, {10, 5}, White(0.35f));
    return image;
}

// A green "+" coin: the rewarded-video offer.
Image PaintPlusButton() {
    constexpr int kSize = 60;
    Image image(kSize, kSize);
    Painter p(image);
    p.FillCircle({30, 32}, 27, Color::Hex(0x1E7A28));
    p.FillCircle({30, 29}, 27, Vertical(2, Color::Hex(0x9BEA6E), 56, Color::Hex(0x36A83A)));
    p.StrokeCircle({30, 29}, 25, 2.5f, White(0.55f));
    // Both strokes are 26 long and cross at (30, 29), the centre of the green face.
    p.DrawLine({30, 16}, {30, 42}, 8, Color::White(), engine::LineCap::Round);
    p.DrawLine({17, 29}, {43, 29}, 8, Color::White(), engine::LineCap::Round);
    return image;
}

void AddAll() {
    auto add = [](const std::string& name, std::function<Image()> paint) { PictureBook::Add(name, std::move(paint)); };
    add("Progress/Pill", [] { return PaintPill(); });
    add("Progress/GoldIcon", [] { return PaintGoldCoin(); });
    add("Progress/DiamondIcon", [] { return PaintDiamond(); });
    add("Progress/LevelIcon", [] { return PaintLevelBadge(); });
    add("Progress/PlusButton", [] { return PaintPlusButton(); });
}

} // namespace

void RegisterProgressPictures() {
    AddAll();
    // Without a font the name is not registered here, and the pictures are set up all the same.
    if (auto font = BoldFont()) engine::Resources::Register<engine::Font>("Fonts/Bold", font);
    RegisterDaySignPictures();
}

} // namespace game
