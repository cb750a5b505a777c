// The race camera's speed-line overlay: a 2 x 2 flip-book of streaks rushing
// out to the screen edges (painted in code, "SlowMotionEffect/SpeedLines"), on
// a quad just in front of the camera that SlowMotionEffect animates and
// SpeedLinesSwitch shows while the human rider is boosted.
#pragma once

#include <memory>

namespace engine {
class GameObject;
class Texture;
} // namespace engine

namespace game {

// Painted once per process.
std::shared_ptr<engine::Texture> SpeedLinesTexture();
// Adds the hidden overlay "SlowMotionEffect" under the camera and its switch on the camera.
engine::GameObject* AddSpeedLines(engine::GameObject& camera);

} // namespace game
