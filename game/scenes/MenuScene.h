// The menu scene (build index 0): a bike turning on a turntable under a sky,
// with the menu screen ("MainUI" template, MenuCanvas) over it.
#pragma once

namespace game {

constexpr int kMenuSceneIndex = 0;

// Registers the menu's pictures and the component types of its screens.
void RegisterMenuContent();
// The 3D backdrop alone (also under the pop-ups' pixel tests).
void BuildMenuBackdrop();
// The backdrop and the menu screen.
void BuildMenuScene();

// After a while without input the showcase stops turning and the clouds stop
// drifting, so the idle menu draws nothing; input sets it going again.
void SetShowcaseResting(bool resting);
bool ShowcaseResting();

} // namespace game
