/*
 * Paints the race hint banners from a table of captions, colours and icons, and adds a painter for
 * each to the PictureBook. PaintHint lays down the ribbon, then the icon disc, the icon and the
 * text, and later layers cover earlier ones, so the order matters. The layout is in fixed pixels
 * with y running down; the ribbon and icon constants position the other parts, while the caption
 * rows have their own numbers that must be kept in step with them.
 */
#include "game/content/race/RaceHintPictures.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/render/Painter.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "engine/text/TextPainter.h"
#include "game/content/BoldFont.h"
#include "game/content/pictures/PictureBook.h"

namespace game {

namespace {

using namespace engine;

constexpr int kWidth = 920;
constexpr int kHeight = 220;
// The ribbon, a pill with its icon disc at the left end.
constexpr float kRibbonX = 12, kRibbonY = 16, kRibbonW = 896, kRibbonH = 176;
// The y works out as 16 + 176 / 2 = 104, the ribbon's middle line.
const Vector2 kIconCentre{104, kRibbonY + kRibbonH / 2};
constexpr float kIconRadius = 70;

enum class Icon { Hand, Bolt, Slow, Shield, ShieldCheck, None };

struct Hint {
    const char* resource;
    const char* caption;
    const char* subCaption; // a smaller second line, or null
    Color top, bottom, dark;
    Icon icon;
};

const Hint kHints[] = {
    {"RaceHint/TapToDrive", "按住屏幕加速！", "左右滑动控制方向", Color::Hex(0x5BE07A), Color::Hex(0x1E9E4A),
     Color::Hex(0x0D5A2A), Icon::Hand},
    {"RaceHint/SpeedUp", "加速冲刺！", nullptr, Color::Hex(0xFFC23D), Color::Hex(0xFF6A1A), Color::Hex(0x8F3100),
     Icon::Bolt},
    {"RaceHint/Retard", "对手全体减速！", nullptr, Color::Hex(0xC48CFF), Color::Hex(0x7A3FD6),
     Color::Hex(0x3A166E), Icon::Slow},
    {"RaceHint/Invincible", "无敌护盾！", nullptr, Color::Hex(0xFFE45C), Color::Hex(0xF0A000), Color::Hex(0x7A4A00),
     Icon::Shield},
    {"RaceHint/InvincibleTime", "无敌中，干扰无效！", nullptr, Color::Hex(0x7FE3FF), Color::Hex(0x1E8FE0),
     Color::Hex(0x0B3F73), Icon::ShieldCheck},
    {"RaceHint/Bubble", "泡泡困住对手！", nullptr, Color::Hex(0x8FD8FF), Color::Hex(0x2F7BEA), Color::Hex(0x123C85),
     Icon::None},
};

// White text with a thick outline in the ribbon's dark colour, so it reads on any background.
void Caption(Image& image, Font* font, const char* text, ImageRect rect, int size, Color outline) {
    TextSettings s;
    s.fontSize = size;
    s.anchor = TextAnchor::MiddleCenter;
    s.horizontalOverflow = HorizontalOverflow::Overflow;
    s.verticalOverflow = VerticalOverflow::Overflow; // a CJK line is taller than its em
    // The outline grows with the text: size 40 gives 4 pixels, 66 gives 6 and 78 gives 7.
    const int r = size / 14 + 2;
    // Sixteen copies, 22.5 degrees apart, are stamped on a circle to form the outline. The extra 2
    // pixels in y make it heavier below, like a small shadow. The white text has to come last, or
    // the copies would cover it.
    for (int i = 0; i < 16; ++i) {
        const float a = i * kPi / 8;
        ImageRect at = rect;
        at.x += static_cast<int>(std::lround(r * std::cos(a)));
        at.y += static_cast<int>(std::lround(r * std::sin(a))) + 2;
        TextPainter::Draw(image, font, text, at, outline, s);
    }
    TextPainter::Draw(image, font, text, rect, Color::White(), s);
}

// Takes points relative to the icon's centre and returns image positions. The scale applies to the
// points but not to the shift, so a shape shrinks around its own origin.
std::vector<Vector2> Shifted(std::vector<Vector2> points, Vector2 by, float scale) {
    for (Vector2& p : points) p = kIconCentre + by + p * scale;
    return points;
}

void PaintIcon(Painter& p, Icon icon, const Hint& hint) {
    // Icons take the ribbon's lower colour, which stands out on the pale disc.
    const Color ink = hint.bottom;
    const Vector2 c = kIconCentre;
    switch (icon) {
    case Icon::Hand: {
        // A fingertip pressing, with two rings around the touch.
        p.StrokeCircle(c + Vector2{-4, -22}, 26, 5, ink.WithAlpha(0.55f));
        p.StrokeCircle(c + Vector2{-4, -22}, 40, 4, ink.WithAlpha(0.3f));
        p.FillRoundedRect(c.x - 17, c.y - 32, 26, 62, 13, ink);
        p.FillRoundedRect(c.x - 22, c.y + 2, 56, 44, 16, ink);
        p.FillRoundedRect(c.x + 10, c.y - 6, 20, 30, 10, ink);
        break;
    }
    case Icon::Bolt:
        p.FillPolygon(Shifted({{6, -52}, {-30, 6}, {-4, 6}, {-12, 52}, {30, -10}, {4, -10}, {14, -52}}, {0, 0}, 1),
                      ink);
        break;
    // With y running down, the middle point at +14 is the lowest, so both strokes are chevrons
    // that point down.
    case Icon::Slow:
        for (float y : {-18.0f, 14.0f})
            p.StrokePolygon(Shifted({{-30, -14}, {0, 14}, {30, -14}}, {0, y}, 1), 13, false, ink);
        break;
    case Icon::Shield:
    case Icon::ShieldCheck: {
        const std::vector<Vector2> shield{{0, -50}, {40, -36}, {38, 6}, {0, 50}, {-38, 6}, {-40, -36}};
        p.FillPolygon(Shifted(shield, {0, 0}, 1), ink);
        p.StrokePolygon(Shifted(shield, {0, 0}, 0.72f), 4, true, Color::White().WithAlpha(0.7f));
        if (icon == Icon::ShieldCheck) {
            p.StrokePolygon(Shifted({{-18, 0}, {-4, 15}, {20, -14}}, {0, 0}, 1), 10, false, Color::White());
        } else {
            std::vector<Vector2> star;
            // Starts at -90 degrees because y runs down, which puts the first tip at the top. Even
            // corners are tips at 22, odd ones notches at 9.
            for (int i = 0; i < 10; ++i) {
                const float a = -kPi / 2 + i * kPi / 5;
                const float r = i % 2 ? 9.0f : 22.0f;
                star.push_back({r * std::cos(a), r * std::sin(a)});
            }
            p.FillPolygon(Shifted(star, {0, -2}, 1), Color::White());
        }
        break;
    }
    case Icon::None:
        break;
    }
}

Image PaintHint(const Hint& hint, Font* font) {
    Image image(kWidth, kHeight);
    Painter p(image);
    // The shadow is the ribbon's own shape moved by 4 and 10 pixels. It ends at x = 912 and y =
    // 202, inside the 920 by 220 image; a larger ribbon or offset needs a larger image.
    p.FillRoundedRect(kRibbonX + 4, kRibbonY + 10, kRibbonW, kRibbonH, kRibbonH / 2, Color(0, 0, 0.1f, 0.28f));
    p.FillRoundedRect(kRibbonX, kRibbonY, kRibbonW, kRibbonH, kRibbonH / 2,
                      Paint::Linear({0, kRibbonY}, hint.top, {0, kRibbonY + kRibbonH}, hint.bottom));
    // A gloss over the upper half.
    p.FillRoundedRect(kRibbonX + 30, kRibbonY + 10, kRibbonW - 60, kRibbonH * 0.42f, kRibbonH * 0.21f,
                      Color::White().WithAlpha(0.2f));
    p.StrokeRoundedRect(kRibbonX, kRibbonY, kRibbonW, kRibbonH, kRibbonH / 2, 6, Color::White().WithAlpha(0.9f));
    p.FillCircle(kIconCentre, kIconRadius + 6, hint.dark.WithAlpha(0.35f));
    p.FillCircle(kIconCentre, kIconRadius, Paint::Radial(kIconCentre + Vector2{-20, -24}, kIconRadius * 1.6f,
                                                         Color::White(), Color::Lerp(Color::White(), hint.top, 0.35f)));
    PaintIcon(p, hint.icon, hint);
    // Without a font the banner is still returned, just with no caption.
    if (font) {
        // The text starts 10 pixels right of the disc, at 104 + 70 + 10 = 184, and stops 30 short
        // of the ribbon's end at 908, which leaves a width of 694.
        const int left = static_cast<int>(kIconCentre.x + kIconRadius) + 10;
        const int width = static_cast<int>(kRibbonX + kRibbonW) - left - 30;
        if (hint.subCaption) {
            Caption(image, font, hint.caption, {left, 24, width, 96}, 66, hint.dark);
            Caption(image, font, hint.subCaption, {left, 116, width, 60}, 40, hint.dark);
        } else {
            // A lone caption is larger and its row is centred at y = 105, next to the ribbon's
            // middle at 104.
            Caption(image, font, hint.caption, {left, 30, width, 150}, 78, hint.dark);
        }
    }
    return image;
}

} // namespace

// The lambdas hold references into kHints, which is safe to keep because that table lives as long
// as the program. The font is asked for when a banner is painted, not when it is registered.
void RegisterRaceHintPictures() {
    for (const Hint& hint : kHints)
        PictureBook::Add(hint.resource, [&hint] { return PaintHint(hint, BoldFont().get()); }, {.drawsText = true});
}

} // namespace game
