// The menu scene (build index 0).
#pragma once

namespace game {

constexpr int kMenuSceneIndex = 0;

void BuildMenuScene();

} // namespace game
