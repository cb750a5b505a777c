/*
 * Move fixes three points, start, apex and target, and BStep then advances the object in one of
 * two phases. In flight, x moves at a steady speed and y is read off the curve through those
 * points. Dropping below the target height either places the object on the target and finishes, or
 * hands the last frame's motion to the bounce phase, which works in steps per frame.
 */
#include "game/toolkit/StartParabola.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

engine::Vector3 StartParabola::Read() const {
    const engine::Transform& trans = GetTransform();
    return useWorldPos ? trans.Position() : trans.LocalPosition();
}

void StartParabola::Write(engine::Vector3 p) const {
    engine::Transform& trans = GetTransform();
    if (useWorldPos)
        trans.SetPosition(p);
    else
        trans.SetLocalPosition(p);
}

void StartParabola::Move(engine::Vector3 target, float height, float horizontalSpeed, bool world, bool bounce,
                         float keep, BTween::EndHandler endEvent) {
    isBounce = bounce;
    useWorldPos = world;
    // Read after the space flag is set, so start and target are in the same space.
    fromPos = Read();
    toPos = target;
    heightPos.x = (fromPos.x + toPos.x) / 2;
    // From y = 0 to y = 2 with height 3, the apex lies at y = 5.
    heightPos.y = std::max(fromPos.y, toPos.y) + height;
    isBouncing = false;
    // The sign comes from the target's side alone; a negative speed passed in does not reverse the
    // throw.
    speed = toPos.x > fromPos.x ? std::fabs(horizontalSpeed) : -std::fabs(horizontalSpeed);
    elasticity = keep;
    SetEnabled(true);
    EndEvent = std::move(endEvent);
}

void StartParabola::StopMove() { SetEnabled(false); }

float StartParabola::HeightAt(float x) const {
    const float x1 = fromPos.x, y1 = fromPos.y;
    const float x2 = heightPos.x, y2 = heightPos.y;
    const float x3 = toPos.x, y3 = toPos.y;
    return y2 * (x - x1) * (x - x3) / ((x2 - x1) * (x2 - x3) + 0.5f) +
           y1 * (x - x2) * (x - x3) / ((x1 - x2) * (x1 - x3) + 0.5f) +
           y3 * (x - x1) * (x - x2) / ((x3 - x1) * (x3 - x2) + 0.5f);
}

void StartParabola::Finish() {
    // Disabling comes first, so a callback that throws again is not switched off afterwards.
    SetEnabled(false);
    if (EndEvent) EndEvent();
}

void StartParabola::BStep() {
    if (isBouncing)
        StepBounce();
    else
        StepFlight();
}

void StartParabola::StepFlight() {
    engine::Vector3 p = Read();
    p.x += speed * engine::Time::DeltaTime();
    p.y = HeightAt(p.x);
    speedX = a = speed * engine::Time::DeltaTime();
    // The drop since the previous frame, positive while falling; the bounce uses it as its measure
    // of gravity.
    speedY = speedYSub = g = priviousY - p.y;
    if (p.y >= toPos.y) {
        Write(p);
        priviousY = p.y;
        return;
    }
    // Landed: below the target height this frame.
    if (isBounce) {
        isBouncing = true;
        // The landing drop turns into an upward step: a drop of 0.4 with elasticity 0.5 gives 0.2.
        // Nothing is written this frame, so the bounce starts from the last position above the
        // target height.
        speedY = speedYSub = (priviousY - p.y) * elasticity;
        return;
    }
    // Placed before the callback, so a callback that throws again starts from the target.
    Write(toPos);
    priviousY = toPos.y;
    Finish();
}

void StartParabola::StepBounce() {
    engine::Vector3 p = Read();
    // A forward step that has shrunk to almost nothing holds still.
    if (!(speedX > 0 && speedX <= 0.01f)) p.x += speedX;
    speedX -= a * 0.01f;
    p.y += speedY;
    speedY -= g * 0.05f;
    bool done = false;
    if (p.y < toPos.y) {
        p.y = toPos.y;
        // Each contact scales the remembered launch step, not the current fall speed. With
        // elasticity 0.5 it goes from 0.5 g at landing to 0.25 g, 0.125 g and so on, and the sixth
        // contact drops it under 0.01 g and ends the bounce. An elasticity of 1 would never get
        // there.
        speedY = speedYSub = speedYSub * elasticity;
        done = speedYSub < g * 0.01f;
    }
    Write(p);
    priviousY = p.y;
    if (done) Finish();
}

void StartParabola::OnDestroy() { EndEvent.Clear(); }

} // namespace game
