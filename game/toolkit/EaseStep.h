// The axis arithmetic shared by the eased tween components (StartMove,
// StartMoveUIAnchored, StartScale): 32-bit state, curves evaluated in 64 bits.
#pragma once

#include "game/toolkit/BTween.h"

namespace game::ease_step {

// An axis moves only when enabled and its target differs exactly from where it is.
template <class Axis> void SetupAxis(Axis& axis, bool enable, float current, float target) {
    axis.canGo = enable && target != current;
    if (axis.canGo) {
        axis.b = current;
        axis.c = target - current;
    }
}

template <class Axis> void StepAxis(const BTween& ease, const Axis& axis, float t, float d, float& value) {
    if (axis.canGo) value = static_cast<float>(ease.Ease(t, axis.b, axis.c, d));
}

} // namespace game::ease_step
