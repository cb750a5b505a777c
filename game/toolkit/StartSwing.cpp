/*
 * Turns a sine wave into a z rotation that dies away. Swing picks a random phase and enables the
 * component; BStep advances the phase and applies the angle, and once the time is used up it
 * restores the rest angles, disables the component and reports through EndEvent.
 */
#include "game/toolkit/StartSwing.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void StartSwing::Awake() { defaultAngle = GetTransform().LocalEulerAngles(); }

void StartSwing::Swing(float amplitude, float phaseSpeed, float time, BTween::EndHandler endEvent) {
    if (time == 0) return;
    r = engine::Random::Range(0.0f, 6.2831855f);
    speed = phaseSpeed;
    swingTime = time;
    // An amplitude of 10 over 2 s stores 5, so with 1 s left the peak in BStep is 5 * 1 = 5
    // degrees.
    offsetAngle = amplitude / time;
    SetEnabled(true);
    EndEvent = std::move(endEvent);
}

void StartSwing::BStep() {
    if (swingTime <= 0) return;
    const float dt = engine::Time::DeltaTime();
    swingTime -= dt;
    r += speed * dt;
    addAngle.z = std::sin(r) * offsetAngle * swingTime;
    engine::Transform& trans = GetTransform();
    trans.SetLocalEulerAngles(defaultAngle + addAngle);
    if (swingTime > 0) return;
    trans.SetLocalEulerAngles(defaultAngle);
    SetEnabled(false);
    if (EndEvent) EndEvent();
}

void StartSwing::OnDestroy() { EndEvent.Clear(); }

} // namespace game
