// The six rider models "Character/Character_0" to "_5": a seated rider in its own
// suit and helmet colours, with the animation states and parameters the riders drive.
#pragma once

#include <string>

namespace game {

constexpr int kCharacterCount = 6;
inline const std::string kCharacterPrefix = "Character/Character_";

void RegisterCharacterContent();

} // namespace game
