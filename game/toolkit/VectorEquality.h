// The platform's vector equality: two vectors are equal when they are closer
// than 0.00001 (squared distance below 1e-10).
#pragma once

#include "engine/core/Math.h"

namespace game {

inline bool IsZeroVector(engine::Vector3 v) { return v.SqrLength() < 1e-10f; }

} // namespace game
