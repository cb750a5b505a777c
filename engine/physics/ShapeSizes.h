// Size rules shared by the colliders: degenerate sizes are clamped to a tiny
// positive extent, and margins shrink for small shapes so Bullet keeps them exact.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine::shape_sizes {

constexpr float kMinExtent = 1e-4f;
constexpr float kDefaultMargin = 0.04f; // Bullet's own default

inline float Extent(float v) { return std::max(std::fabs(v), kMinExtent); }
inline float MarginFor(float smallestHalfExtent) { return std::min(kDefaultMargin, smallestHalfExtent * 0.5f); }

} // namespace engine::shape_sizes
