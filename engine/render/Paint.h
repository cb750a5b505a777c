// What the Painter fills with: one colour, or a linear or radial gradient between
// two colours, in the painter's pixel coordinates (top-left origin, y down).
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {

class Paint {
public:
    Paint(Color color) : m_from(color), m_to(color) {} // implicit: a colour is a paint

    // `fromColor` at `from`, `toColor` at `to`, clamped beyond both ends.
    static Paint Linear(Vector2 from, Color fromColor, Vector2 to, Color toColor) {
        Paint p(fromColor);
        p.m_kind = Kind::Linear;
        p.m_to = toColor;
        p.m_a = from;
        p.m_b = to;
        return p;
    }
    // `inner` at the centre to `outer` at `radius` and beyond.
    static Paint Radial(Vector2 center, float radius, Color inner, Color outer) {
        Paint p(inner);
        p.m_kind = Kind::Radial;
        p.m_to = outer;
        p.m_a = center;
        p.m_radius = radius;
        return p;
    }

    Color At(Vector2 p) const {
        switch (m_kind) {
        case Kind::Linear: {
            Vector2 d = m_b - m_a;
            float len2 = d.x * d.x + d.y * d.y;
            float t = len2 > 0 ? ((p.x - m_a.x) * d.x + (p.y - m_a.y) * d.y) / len2 : 0;
            return Color::Lerp(m_from, m_to, mathf::Clamp01(t));
        }
        case Kind::Radial:
            return Color::Lerp(m_from, m_to, m_radius > 0 ? mathf::Clamp01((p - m_a).Length() / m_radius) : 1);
        default: return m_from;
        }
    }
    bool IsSolid() const { return m_kind == Kind::Solid; }
    // The same colour all along any row (solid, or a gradient running straight down).
    bool ConstantAlongRows() const { return m_kind == Kind::Solid || (m_kind == Kind::Linear && m_a.x == m_b.x); }

private:
    enum class Kind { Solid, Linear, Radial };
    Kind m_kind = Kind::Solid;
    Color m_from, m_to;
    Vector2 m_a{}, m_b{};
    float m_radius = 0;
};

} // namespace engine
