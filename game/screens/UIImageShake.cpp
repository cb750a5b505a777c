/*
 * Turns a running sine phase into a uniform scale, gated by anim and by the parity of the whole
 * second.
 */
#include "game/screens/UIImageShake.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/audio/SoundEmitter.h"

namespace game {

void UIImageShake::ChangeState(bool b) {
    r = 0;
    anim = b;
    time = 0;
    SoundEmitter::PlayAudioClipSound("BookState");
}

void UIImageShake::Update() {
    float dt = engine::Time::DeltaTime();
    time += dt;
    // At 1.4 s the floor is 1, so phase and scale hold their last values until second 2.
    if (static_cast<long>(std::floor(time)) % 2 != 0 || !anim) return;
    float s = 1 + kAmplitude * std::sin(r);
    GetTransform().SetLocalScale({s, s, s});
    r += kPhaseSpeed * dt;
}

void UIImageShake::OnDisable() {
    time = 0;
    r = 0;
    GetTransform().SetLocalScale({1, 1, 1});
}

} // namespace game
