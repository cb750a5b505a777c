// The race scene (build index 1): the human and five computer riders, the track
// builder with its ground and catch volume, light, fog, a chase camera and the
// race screen.
#pragma once

namespace game {

constexpr int kRaceSceneIndex = 1;

// The models, props, effects and pictures the race loads by name, and the
// prop alert's component for UI templates.
void RegisterRaceContent();
void BuildRaceScene();

} // namespace game
