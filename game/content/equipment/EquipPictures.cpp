/*
 * Draws flat side views of the 3D motorbike designs, plus the empty-slot and quality pictures, and
 * hands each painter to PictureBook under its name. An icon function first chooses a scale and an
 * origin and keeps them in a small view struct that turns design units into pixels. The shared
 * paint functions then place their shapes through that view. Later shapes cover earlier ones, so
 * the order of the calls decides what lies in front. The painters read the same designs as the
 * models, so editing a design changes its icon too.
 */
#include "game/content/equipment/EquipPictures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/render/Painter.h"
#include "engine/render/Texture.h"
#include "game/content/equipment/MotorbikeMeshes.h"
#include "game/equipment/EquipFixedProperty.h"
#include "game/content/pictures/PictureBook.h"

namespace game {

namespace {

using namespace engine;
using Role = MotorbikeBodyDesign::Role;
using Spokes = MotorbikeWheelDesign::Spokes;

constexpr float kPi = 3.14159265f;

// WithAlpha puts back the alpha of c whatever the mix gives, so a translucent colour stays as
// translucent as it was. With t = 0.25 a channel of 0.4 becomes 0.4 + 0.6 * 0.25 = 0.55.
Color Lighten(Color c, float t) { return Color::Lerp(c, Color::White(), t).WithAlpha(c.a); }
Color Darken(Color c, float t) { return Color::Lerp(c, Color::Black(), t).WithAlpha(c.a); }

// Maps a wheel's plane (y up, z forward) onto the picture around `center`.
struct WheelView {
    Vector2 center;
    float scale; // pixels per world unit
    // Height is subtracted because picture y grows downward.
    Vector2 At(float y, float z) const { return {center.x + z * scale, center.y - y * scale}; }
    // Angle 0 points straight up and growing angles turn clockwise: pi / 2 gives y = 0, z =
    // radius, which is the right-hand side of the picture.
    Vector2 Polar(float radius, float angle) const { return At(radius * std::cos(angle), radius * std::sin(angle)); }
};

void PaintBlade(Painter& p, const WheelView& v, float angle, float middle, float halfLength, float halfWidth,
                Color color) {
    // The blade is turned 0.45 rad, about 26 degrees, away from the radial direction about its own
    // middle. The vectors below hold (y, z), so their x member is a height; only v.At turns them
    // into pixels.
    const float along = angle + 0.45f;
    const Vector2 m{middle * std::cos(angle), middle * std::sin(angle)}; // (y, z)
    const Vector2 d{std::cos(along), std::sin(along)};
    const Vector2 n{-d.y, d.x};
    std::vector<Vector2> quad;
    // The sign pairs walk round the rectangle corner by corner. Another order could make the
    // polygon cross itself.
    for (auto [s, t] : {std::pair{1.f, 1.f}, {1.f, -1.f}, {-1.f, -1.f}, {-1.f, 1.f}}) {
        const Vector2 q = m + d * (s * halfLength) + n * (t * halfWidth);
        quad.push_back(v.At(q.x, q.y));
    }
    p.FillPolygon(quad, color);
}

// The wheel as the 3D model shows it from the side: tyre, rim, spokes, hub.
void PaintWheel(Painter& p, const WheelView& v, const MotorbikeWheelDesign& d, bool detailed) {
    const float s = v.scale;
    // A ring is one stroke along the middle radius, as wide as the band, so the tyre reaches from
    // kTyreInnerRadius to kWheelRadius. The rim below works the same way.
    const float tyreMid = (kWheelRadius + kTyreInnerRadius) / 2, tyreWidth = kWheelRadius - kTyreInnerRadius;
    p.StrokeCircle(v.center, tyreMid * s, tyreWidth * s, Lighten(d.tyre, 0.08f));
    if (detailed) {
        // Thin lines are held to at least one pixel, so they don't fade away in a small picture.
        p.StrokeCircle(v.center, (kWheelRadius - 0.012f) * s, std::max(1.0f, 0.008f * s), Lighten(d.tyre, 0.22f));
        if (!(d.sidewall == d.tyre)) p.StrokeCircle(v.center, tyreMid * s, 0.022f * s, d.sidewall);
    }
    const float rimMid = (kTyreInnerRadius + kRimInnerRadius) / 2;
    p.StrokeCircle(v.center, rimMid * s, (kTyreInnerRadius - kRimInnerRadius) * s, d.rim);

    // Spokes start inside the hub and end 0.004 beyond the inner edge of the rim, so no gap shows
    // at either end. The hub disc must therefore be painted after them.
    const float from = kHubRadius * 0.8f, to = kRimInnerRadius + 0.004f;
    const int n = d.count;
    switch (d.spokes) {
    case Spokes::Straight:
        for (int i = 0; i < n; ++i) {
            const float a = 2 * kPi * i / n;
            p.DrawLine(v.Polar(from, a), v.Polar(to, a), 0.016f * s, d.spoke);
        }
        break;
    case Spokes::Twin:
        for (int i = 0; i < n; ++i)
            for (float offset : {-0.11f, 0.11f}) {
                // Each pair straddles its even position by 0.11 rad, about 6 degrees a side. With
                // n = 5 the pairs stand 72 degrees apart and the two spokes of a pair about 12.6.
                const float a = 2 * kPi * i / n + offset;
                p.DrawLine(v.Polar(from, a), v.Polar(to, a), 0.018f * s, d.spoke);
            }
        break;
    case Spokes::Blade:
        for (int i = 0; i < n; ++i)
            PaintBlade(p, v, 2 * kPi * i / n, (from + to) / 2, (to - from) * 0.525f, 0.025f, d.spoke);
        break;
    case Spokes::Star: {
        std::vector<Vector2> star;
        // Even points are tips at the rim and odd ones the notches between them. With n = 5 this
        // gives ten points 36 degrees apart.
        for (int i = 0; i < 2 * n; ++i) {
            const float a = kPi * i / n; // first point straight up, as on the model
            star.push_back(v.Polar(i % 2 == 0 ? to : kRimInnerRadius * 0.42f, a));
        }
        p.FillPolygon(star, d.spoke);
        if (detailed) p.StrokePolygon(star, std::max(1.0f, 0.006f * s), true, Darken(d.spoke, 0.3f));
        break;
    }
    case Spokes::Disc:
        // A disc ignores d.count: it is a full plate with a rim-coloured centre, of which the hub
        // painted below leaves a ring if it is smaller than 0.11.
        p.FillCircle(v.center, to * s, d.spoke);
        p.FillCircle(v.center, 0.11f * s, d.rim);
        break;
    }
    p.FillCircle(v.center, kHubRadius * s, d.hub);
    if (detailed) p.StrokeCircle(v.center, kHubRadius * s, std::max(1.0f, 0.008f * s), Darken(d.hub, 0.35f));
}

// A soft light along the upper-left of the tyre, so the flat picture reads as round.
void PaintGlint(Painter& p, const WheelView& v) {
    std::vector<Vector2> arc;
    for (int i = 0; i <= 10; ++i) {
        // Runs from -1.9 to -0.6 rad in ten steps. Negative angles lie left of the top, so the arc
        // starts just below the middle of the left side and stops about 34 degrees short of the
        // top.
        const float a = -1.9f + 1.3f * i / 10;
        arc.push_back(v.Polar(kWheelRadius - 0.03f, a));
    }
    p.StrokePolygon(arc, 0.02f * v.scale, false, Color(1, 1, 1, 0.28f));
}

// Maps the bike's side (z forward, y up) onto the picture: front to the right.
struct SideView {
    float originX, groundY, scale;
    // Takes (z, y) in that order, as the outlines and struts store them. WheelView::At takes y
    // first, so the two are easy to mix up.
    Vector2 At(Vector2 zy) const { return {originX + zy.x * scale, groundY - zy.y * scale}; }
};

void PaintBodyParts(Painter& p, const SideView& v, const MotorbikeBodyDesign& d) {
    // Generic wheels under the body, in the body's own livery-neutral grey.
    static const MotorbikeWheelDesign kPlainWheel{Spokes::Straight, 6, Color::Hex(0x1C1C1F), Color::Hex(0x1C1C1F),
                                                  Color::Hex(0x9AA0A8), Color::Hex(0x9AA0A8), Color::Hex(0x5A5E64)};
    // The centre is one wheel radius above y = 0, so both wheels stand on the ground line.
    for (float z : {d.backWheelZ, d.frontWheelZ}) {
        const WheelView wheel{v.At({z, kWheelRadius}), v.scale};
        PaintWheel(p, wheel, kPlainWheel, false);
    }
    auto strut = [&](const MotorbikeBodyDesign::Strut& s) {
        p.DrawLine(v.At(s.from), v.At(s.to), 2 * s.radius * v.scale, d.ColorOf(s.role), LineCap::Round);
    };
    // The side view has no depth, so paint order stands in for it: wheels, frame tubes, blocks,
    // shells, the other struts and last the lamps. Frame tubes vanish behind the bodywork this
    // way, while forks and pipes stay visible.
    for (const auto& s : d.struts)
        if (s.role == Role::Frame) strut(s);
    for (const auto& b : d.blocks) {
        // Turns each corner about the block's centre. A plate 0.20 tall with pitch -20 has its top
        // edge moved by 0.10 * sin(-20) = -0.034 in z, so it leans back.
        const float c = std::cos(b.pitch * kPi / 180), sn = std::sin(b.pitch * kPi / 180);
        std::vector<Vector2> corners;
        for (auto [u, w] : {std::pair{1.f, 1.f}, {1.f, -1.f}, {-1.f, -1.f}, {-1.f, 1.f}}) {
            // Positive pitch tips the front (+z) down.
            const float z = u * b.size.z / 2, y = w * b.size.y / 2;
            corners.push_back(v.At({b.center.z + z * c + y * sn, b.center.y + y * c - z * sn}));
        }
        p.FillPolygon(corners, d.ColorOf(b.role));
    }
    for (const auto& shell : d.shells) {
        std::vector<Vector2> outline;
        // The smallest picture y is the top. Each shell gets its own span, so its gradient runs
        // from light to dark over its full height, however small the shell is.
        float top = 1e9f, bottom = -1e9f;
        for (Vector2 zy : shell.outline) {
            outline.push_back(v.At(zy));
            top = std::min(top, outline.back().y);
            bottom = std::max(bottom, outline.back().y);
        }
        const Color base = d.ColorOf(shell.role);
        p.FillPolygon(outline, Paint::Linear({0, top}, Lighten(base, 0.25f), {0, bottom}, Darken(base, 0.15f)));
        p.StrokePolygon(outline, std::max(1.0f, 0.012f * v.scale), true, Darken(base, 0.45f));
    }
    for (const auto& s : d.struts)
        if (s.role != Role::Frame) strut(s);
    for (const auto& l : d.lamps) p.FillCircle(v.At({l.center.z, l.center.y}), l.radius * v.scale, d.ColorOf(l.role));
}

// Horizontal extent of a body with its wheels, (min z, max z).
Vector2 BodyExtent(const MotorbikeBodyDesign& d) {
    // Starts from the wheels and widens for shells that stick out further, such as a mudguard.
    // Struts, blocks and lamps are not measured, so one reaching beyond this span eats into the
    // icon's margin.
    float lo = d.backWheelZ - kWheelRadius, hi = d.frontWheelZ + kWheelRadius;
    for (const auto& shell : d.shells)
        for (Vector2 zy : shell.outline) {
            lo = std::min(lo, zy.x);
            hi = std::max(hi, zy.x);
        }
    return {lo, hi};
}

} // namespace

Color EquipQualityColor(EquipLevelType quality) {
    switch (quality) {
    case EquipLevelType::Common: return Color::Hex(0x8E9AA6);
    case EquipLevelType::Rare: return Color::Hex(0x2F8FE0);
    case EquipLevelType::Legend: return Color::Hex(0xA35BE6);
    case EquipLevelType::Epic: return Color::Hex(0xE8B51E);
    }
    // Reached only by a value outside the enum, which then gets the same grey as Common.
    return Color::Hex(0x8E9AA6);
}

Image PaintWheelIcon(const MotorbikeWheelDesign& design, int size) {
    Image image(size, size);
    Painter p(image);
    // The tyre's outer radius becomes 47% of the picture: about 60 of the 64 pixels from centre to
    // edge at size 128.
    const WheelView view{{size / 2.0f, size / 2.0f}, size * 0.47f / kWheelRadius};
    PaintWheel(p, view, design, true);
    PaintGlint(p, view);
    return image;
}

Image PaintBodyIcon(const MotorbikeBodyDesign& design, int size) {
    Image image(size, size);
    Painter p(image);
    const Vector2 extent = BodyExtent(design);
    // The bike takes 90% of the width, which leaves 5% free on each side. At size 128 a bike 2
    // units long gets 115.2 / 2 = 57.6 pixels per unit.
    const float scale = size * 0.9f / (extent.y - extent.x);
    // originX puts the middle of the extent on the picture's middle. groundY does the same for a
    // height of 0.47, so at 57.6 pixels per unit the ground lies 27 pixels below the centre.
    const SideView view{size / 2.0f - (extent.x + extent.y) / 2 * scale, size / 2.0f + 0.47f * scale, scale};
    PaintBodyParts(p, view, design);
    return image;
}

Image PaintEmptySlot(EquipType type, int size) {
    Image image(size, size);
    Painter p(image);
    const Color line(1, 1, 1, 0.4f);
    const float c = size / 2.0f, t = size * 0.035f;
    if (type == EquipType::MotorcycleWheel) {
        p.StrokeCircle({c, c}, size * 0.42f, t, line);
        p.StrokeCircle({c, c}, size * 0.3f, t * 0.6f, line);
    } else {
        // Outlines the first shell of design 0, so that shell has to remain the main fairing. The
        // framing repeats PaintBodyIcon's formula, which makes the outline match that bike's icon
        // at the same size.
        const MotorbikeBodyDesign& d = BodyDesign(0);
        const Vector2 extent = BodyExtent(d);
        const float scale = size * 0.9f / (extent.y - extent.x);
        const SideView view{c - (extent.x + extent.y) / 2 * scale, c + 0.47f * scale, scale};
        std::vector<Vector2> outline;
        for (Vector2 zy : d.shells.front().outline) outline.push_back(view.At(zy));
        p.StrokePolygon(outline, t * 0.7f, true, line);
        for (float z : {d.backWheelZ, d.frontWheelZ}) p.StrokeCircle(view.At({z, kWheelRadius}), kWheelRadius * scale, t * 0.7f, line);
    }
    // A plus: "put something here".
    p.DrawLine({c - size * 0.12f, c}, {c + size * 0.12f, c}, t * 1.2f, Color(1, 1, 1, 0.7f), LineCap::Round);
    p.DrawLine({c, c - size * 0.12f}, {c, c + size * 0.12f}, t * 1.2f, Color(1, 1, 1, 0.7f), LineCap::Round);
    return image;
}

Image PaintQualityBackground(EquipLevelType quality, int size) {
    Image image(size, size);
    Painter p(image);
    const Color color = EquipQualityColor(quality);
    // Radius and border are fractions of the size, so the look stays the same at other sizes. The
    // gloss ends at 0.495 of the height and its gradient reaches zero at 0.5, which hides its
    // lower edge.
    const float s = static_cast<float>(size), radius = s * 0.14f, border = s * 0.045f;
    p.FillRoundedRect(0, 0, s, s, radius, Paint::Radial({s / 2, s * 0.42f}, s * 0.72f, Lighten(color, 0.35f), Darken(color, 0.3f)));
    // A gloss over the upper half, and a frame that is brighter the rarer the item.
    p.FillRoundedRect(border, border, s - 2 * border, s * 0.45f, radius * 0.7f,
                      Paint::Linear({0, border}, Color(1, 1, 1, 0.28f), {0, s * 0.5f}, Color(1, 1, 1, 0)));
    // The rank is the position in kEquipLevelTypes, so reordering that array changes the frames.
    // The first entry is lightened by 0.15 and the fourth by 0.60.
    const float rank = static_cast<float>(std::find(kEquipLevelTypes.begin(), kEquipLevelTypes.end(), quality) -
                                          kEquipLevelTypes.begin());
    // The path is inset by half the border, and its corner radius reduced by as much, so that the
    // stroke stays inside the picture and follows the corners of the fill.
    p.StrokeRoundedRect(border / 2, border / 2, s - border, s - border, radius - border / 2, border,
                        Lighten(color, 0.15f + 0.15f * rank));
    return image;
}

void RegisterEquipPictures() {
    // Counts come from the catalogue, not from the number of designs, so further body designs get
    // no icon. The index is captured by value and each painter keeps its own.
    for (int i = 0; i < EquipFixedProperty::MotorcycleBodyCount; ++i)
        PictureBook::Add("Equips/MotorcycleBody_" + std::to_string(i), [i] { return PaintBodyIcon(BodyDesign(i)); });
    for (int i = 0; i < EquipFixedProperty::MotorcycleWheelCount; ++i)
        PictureBook::Add("Equips/MotorcycleWheel_" + std::to_string(i), [i] { return PaintWheelIcon(WheelDesign(i)); });
    PictureBook::Add("Equips/MotorcycleBody_-1", [] { return PaintEmptySlot(EquipType::MotorcycleBody); });
    PictureBook::Add("Equips/MotorcycleWheel_-1", [] { return PaintEmptySlot(EquipType::MotorcycleWheel); });
    // EquipLevelTypeName supplies the end of the key, so a changed quality name also changes the
    // name under which the picture is found.
    for (EquipLevelType quality : kEquipLevelTypes)
        PictureBook::Add("Equips/EquipsBackground_" + std::string(EquipLevelTypeName(quality)),
                         [quality] { return PaintQualityBackground(quality); });
}

} // namespace game
