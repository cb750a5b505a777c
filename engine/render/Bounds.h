// An axis-aligned box by centre and half-size: mesh bounds and the renderer's culling input.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    Vector3 center{};
    Vector3 extents{}; // half the size on each axis

    static Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }
    bool Contains(Vector3 p, float tolerance = 0) const {
        Vector3 d = p - center;
        return std::fabs(d.x) <= extents.x + tolerance && std::fabs(d.y) <= extents.y + tolerance &&
               std::fabs(d.z) <= extents.z + tolerance;
    }
};

} // namespace engine
