// The parameters of a character model's animation controller: "angle" (float,
// the current steering input) and "idle" (bool, the lean is settling).
#pragma once

#include <cstdint>

namespace game {

enum class AnimatorCharacterParameters : std::int32_t { angle = 0, idle = 1 };

const char* AnimatorCharacterParametersName(AnimatorCharacterParameters parameter);

} // namespace game
