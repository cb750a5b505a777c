/*
 * Paints the daily sign-in cards, their claimed covers and the red dot, and hands PictureBook a
 * painting function for each under its "DaySign/" name. The day card and the special card share
 * one painter, as do their covers, and each cover has the size of its card so that it can lie
 * exactly over it. Every picture is built from back to front, so the order of the drawing calls
 * decides what stays visible.
 */
#include "game/content/progress/DaySignPictures.h"

#include <algorithm>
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

namespace day_sign_pictures {

using engine::Color;
using engine::Image;
using engine::Painter;
using engine::Vector2;
using paintkit::Vertical;
using paintkit::White;

// The pop-ups' cream and orange, so the cards sit on the dialog panel as its own parts.
constexpr Color kCardTop = Color::Hex(0xFFFFFF);
constexpr Color kCardBottom = Color::Hex(0xFFF1D8);
constexpr Color kCardEdge = Color::Hex(0xF0A24A);
constexpr Color kBadgeTop = Color::Hex(0xFFB947);
constexpr Color kBadgeBottom = Color::Hex(0xFF7A2E);
constexpr Color kSpecialTop = Color::Hex(0xFFE7A3);
constexpr Color kSpecialBottom = Color::Hex(0xFFC266);
constexpr Color kSpecialEdge = Color::Hex(0xE0752A);
constexpr Color kCheckGreen = Color::Hex(0x3AAE3C);

// A card of w x h: a light face, an orange day band along the top, a warm edge.
Image PaintCard(int w, int h, int band, Color top, Color bottom, Color edge) {
    Image image(w, h);
    Painter p(image);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h), r = 30;
    // The shadow lies 6 pixels lower than the face, which stops at h - 6 to leave room for it.
    p.FillRoundedRect(0, 6, fw, fh - 6, r, Color::Hex(0x8A4A16).WithAlpha(0.28f));
    p.FillRoundedRect(0, 0, fw, fh - 6, r, Vertical(0, top, fh, bottom));
    // The band is the card's own shape drawn again and clipped at `band`: its top corners follow
    // the card's and its lower edge is straight.
    p.SetClip(0, 0, w, band);
    p.FillRoundedRect(0, 0, fw, fh - 6, r, Vertical(0, kBadgeTop, static_cast<float>(band), kBadgeBottom));
    p.FillRoundedRect(10, 5, fw - 20, band * 0.42f, r - 8, Vertical(5, White(0.32f), 5 + band * 0.42f, White(0.04f)));
    // Without this the two outlines below would be drawn only along the band.
    p.ClearClip();
    // The radius shrinks by the same 1.5 as the inset, so the line stays parallel to the corner.
    p.StrokeRoundedRect(1.5f, 1.5f, fw - 3, fh - 9, r - 1.5f, 4, edge);
    p.StrokeRoundedRect(6, 6, fw - 12, fh - 18, r - 6, 2.5f, White(0.7f));
    return image;
}

// Dims a claimed card, stamps a green check in a white ring on it, and lays a
// green ribbon over the amount (centred `ribbonY` from the top, `ribbonW` wide)
// for the "已领取" caption, so the dimmed amount does not show through it.
Image PaintClaimed(int w, int h, float ribbonY, float ribbonW) {
    Image image(w, h);
    Painter p(image);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // Ends at fh - 6 like the card's face, so the strip of shadow below it is not dimmed.
    p.FillRoundedRect(0, 0, fw, fh - 6, 30, Color::Hex(0x1A1208).WithAlpha(0.52f));
    // Taken from the shorter side: 62.4 on the 260 x 300 card and 81.6 on the 840 x 340 one.
    const float radius = std::min(fw, fh) * 0.24f;
    const Vector2 c{fw * 0.5f, fh * 0.46f};
    p.FillCircle({c.x, c.y + 5}, radius, Color::Hex(0x1E6B22).WithAlpha(0.6f));
    p.FillCircle(c, radius, Vertical(c.y - radius, Color::Hex(0x8BE364), c.y + radius, kCheckGreen));
    p.StrokeCircle(c, radius - 3, 6, Color::White());
    // The check mark's offsets are drawn for a radius of 56 and scaled from there, about 1.11
    // times for a radius of 62.4.
    const float s = radius / 56.0f;
    p.StrokePolygon({{c.x - 26 * s, c.y + 2 * s}, {c.x - 7 * s, c.y + 21 * s}, {c.x + 28 * s, c.y - 20 * s}}, 13 * s,
                    false, Color::White());
    constexpr float kRibbonH = 62;
    // For the day card, ribbonY = 250 and ribbonW = 200 give a ribbon from x = 30 and from y = 219
    // to 281, below the check's circle, which ends near y = 200.
    const float rx = (fw - ribbonW) * 0.5f, ry = ribbonY - kRibbonH * 0.5f;
    p.FillRoundedRect(rx, ry + 4, ribbonW, kRibbonH, kRibbonH * 0.5f, Color::Hex(0x1E6B22).WithAlpha(0.7f));
    p.FillRoundedRect(rx, ry, ribbonW, kRibbonH, kRibbonH * 0.5f,
                      Vertical(ry, Color::Hex(0x6CCB4E), ry + kRibbonH, Color::Hex(0x2F9A35)));
    p.StrokeRoundedRect(rx + 1.5f, ry + 1.5f, ribbonW - 3, kRibbonH - 3, kRibbonH * 0.5f - 1.5f, 2.5f, White(0.6f));
    return image;
}

Image PaintRedDot() {
    constexpr int kSize = 56;
    Image image(kSize, kSize);
    Painter p(image);
    p.FillCircle({28, 30}, 25, Color::Hex(0x8E1A10).WithAlpha(0.5f));
    p.FillCircle({28, 27}, 24, Color::White());
    // The red disc is 5 pixels smaller than the white one beneath it, which leaves the white ring.
    // Its gradient runs from 27 - 19 = 8 to 27 + 19 = 46.
    p.FillCircle({28, 27}, 19, Vertical(8, Color::Hex(0xFF6A55), 46, Color::Hex(0xE0281A)));
    p.FillEllipse({24, 19}, {8, 5}, White(0.45f));
    return image;
}

} // namespace day_sign_pictures

void RegisterDaySignPictures() {
    using namespace day_sign_pictures;
    auto add = [](const std::string& name, std::function<Image()> paint, PictureOptions options = {}) {
        PictureBook::Add(name, std::move(paint), options);
    };
    // All of the card's gradients are vertical, so between its rounded corners the columns are
    // alike, as repeating along x requires.
    add("DaySign/Card", [] { return PaintCard(260, 300, 76, kCardTop, kCardBottom, kCardEdge); }, {.repeatX = 1});
    add("DaySign/CardSpecial", [] { return PaintCard(840, 340, 76, kSpecialTop, kSpecialBottom, kSpecialEdge); }, {.repeatX = 1, .repeatY = 1});
    add("DaySign/Claimed", [] { return PaintClaimed(260, 300, 250, 200); });
    add("DaySign/ClaimedSpecial", [] { return PaintClaimed(840, 340, 288, 220); }, {.repeatX = 1, .repeatY = 1});
    add("DaySign/RedDot", [] { return PaintRedDot(); });
}

} // namespace game
