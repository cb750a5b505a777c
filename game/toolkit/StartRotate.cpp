/*
 * Rotate and AddAngle each store a request, choose the mode and enable the component; BStep then
 * runs the matching step until it finishes and calls back. Turning toward a target keeps no start
 * angle: it reads the current angles each time and closes part of the gap, so it ends by a
 * distance test. Adding an amount counts down the degrees left and works on local z whatever space
 * Rotate last chose.
 */
#include "game/toolkit/StartRotate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/toolkit/AngleMath.h"

namespace game {

namespace {
// Degrees, compared with the length of the three-axis gap: 0.3 left on each axis makes about 0.52,
// which has not yet arrived.
constexpr float kArrivalDistance = 0.5f;
}

void StartRotate::Rotate(engine::Vector3 target, float turnTime, bool world, Method how, BTween::EndHandler endEvent) {
    rotateMethod = RotateMethod::Nearest;
    useWorldAngle = world;
    method = how;
    time = turnTime;
    // Brings a target such as -90 to 270, the form in which angles are read back. One turn is
    // added at most, so -400 becomes -40.
    if (target.x < 0) target.x += 360;
    if (target.y < 0) target.y += 360;
    if (target.z < 0) target.z += 360;
    toAngle = target;
    SetEnabled(true);
    EndEvent = std::move(endEvent);
}

void StartRotate::AddAngle(float amount, float degreesPerTick, BTween::EndHandler endEvent) {
    rotateMethod = RotateMethod::AddAngle;
    isAdd = amount > 0;
    // The size counts down to zero while isAdd keeps the direction. The speed must be positive, or
    // the count never falls.
    addValue = std::fabs(amount);
    speed = degreesPerTick;
    SetEnabled(true);
    EndEvent = std::move(endEvent);
}

engine::Vector3 StartRotate::ReadAngles() const {
    const engine::Transform& trans = GetTransform();
    return useWorldAngle ? trans.EulerAngles() : trans.LocalEulerAngles();
}

// Written in [0, 360), as the angles read back from a rotation are, so the
// arrival test compares like with like whichever way the arc crossed 0.
void StartRotate::WriteAngles(engine::Vector3 a) const {
    using engine::mathf::NormalizeAngle;
    a = {NormalizeAngle(a.x), NormalizeAngle(a.y), NormalizeAngle(a.z)};
    engine::Transform& trans = GetTransform();
    if (useWorldAngle)
        trans.SetEulerAngles(a);
    else
        trans.SetLocalEulerAngles(a);
}

void StartRotate::Finish() {
    // Off before the callback, so a turn requested inside it remains enabled.
    SetEnabled(false);
    if (EndEvent) EndEvent();
}

void StartRotate::BStep() {
    if (rotateMethod == RotateMethod::AddAngle)
        StepAddAngle();
    else
        StepNearest();
}

void StartRotate::StepAddAngle() {
    engine::Transform& trans = GetTransform();
    engine::Vector3 e = trans.LocalEulerAngles();
    if (addValue > 0) {
        // Scaled to 60 ticks a second: a speed of 2 turns 2 degrees in a 1/60 s frame and 4 in a
        // 1/30 s frame.
        const float step = speed * engine::Time::DeltaTime() * 60;
        addValue -= step;
        e.z += isAdd ? step : -step;
        trans.SetLocalEulerAngles(e);
        return;
    }
    // The last step went past the amount: turn the excess back.
    const float over = -addValue;
    // For an amount of 10 in steps of 4, three steps turn 12 and leave addValue at -2; the next
    // call turns those 2 degrees back. An amount of 0 comes straight here with no excess.
    e.z += isAdd ? -over : over;
    trans.SetLocalEulerAngles(e);
    addValue = 0;
    speed = 0;
    Finish();
}

void StartRotate::StepNearest() {
    const float dt = engine::Time::DeltaTime();
    engine::Vector3 a = ReadAngles();
    if (method == Method::Normal) {
        // A share of the remaining gap, so the turn slows as it nears the target: time 5 with a
        // 0.02 s frame covers 0.4 of it. The clamp prevents overshoot on long frames.
        const float fraction = engine::mathf::Clamp01(time * dt * 4);
        a = {AngleMath::LerpAngle(a.x, toAngle.x, fraction), AngleMath::LerpAngle(a.y, toAngle.y, fraction),
             AngleMath::LerpAngle(a.z, toAngle.z, fraction)};
    } else {
        // The lower bound keeps the smoothing time above zero when time or the frame length is 0.
        // The infinite limit below leaves the turning speed uncapped.
        const float smoothTime = std::max(0.0001f, time * dt * 10);
        const float inf = std::numeric_limits<float>::infinity();
        a = {AngleMath::SmoothDampAngle(a.x, toAngle.x, currVX, smoothTime, inf, dt),
             AngleMath::SmoothDampAngle(a.y, toAngle.y, currVY, smoothTime, inf, dt),
             AngleMath::SmoothDampAngle(a.z, toAngle.z, currVZ, smoothTime, inf, dt)};
    }
    WriteAngles(a);
    // Measured the shorter way round: a turn ending on 0 arrives from just under
    // 360, which a plain difference would never see as near.
    const engine::Vector3 now = ReadAngles();
    // At 359.8 with a target of 0 the gap is 0.2 degrees, not 359.8.
    const engine::Vector3 gap{engine::mathf::DeltaAngle(now.x, toAngle.x), engine::mathf::DeltaAngle(now.y, toAngle.y),
                              engine::mathf::DeltaAngle(now.z, toAngle.z)};
    if (gap.Length() < kArrivalDistance) {
        // Removes the last fraction of a degree, so the callback sees the object on its target.
        WriteAngles(toAngle);
        Finish();
    }
}

void StartRotate::OnDestroy() { EndEvent.Clear(); }

} // namespace game
