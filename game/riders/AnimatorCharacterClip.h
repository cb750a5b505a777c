// The states a character model's animation controller offers, by name. The code
// plays "init", "prepare", "idle" and "gameover"; "left" and "right" are reached
// inside the controller from the steering input.
#pragma once

#include <cstdint>

namespace game {

enum class AnimatorCharacterClip : std::int32_t { init = 0, idle = 1, prepare = 2, gameover = 3, left = 4, right = 5 };

// The state's name in the controller ("init", "idle", ...).
const char* AnimatorCharacterClipName(AnimatorCharacterClip clip);

} // namespace game
