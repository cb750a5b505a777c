/*
 * Move stores the start, the change per axis and the easing curve, then enables the component.
 * Update samples the curve, writes the position and advances the clock until the duration is used
 * up, then writes the exact target and runs the callback. Read and Write follow one shared space
 * flag.
 */
#include "game/toolkit/StartMove.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/toolkit/EaseStep.h"

using game::ease_step::SetupAxis;
using game::ease_step::StepAxis;

namespace game {

engine::Vector3 StartMove::Read() const {
    const engine::Transform& trans = GetTransform();
    return useWorldPos ? trans.Position() : trans.LocalPosition();
}

void StartMove::Write(engine::Vector3 p) const {
    engine::Transform& trans = GetTransform();
    if (useWorldPos)
        trans.SetPosition(p);
    else
        trans.SetLocalPosition(p);
}

void StartMove::Move(engine::Vector3 target, float time, bool world, BTween::EaseType method,
                     BTween::EndHandler endEvent, bool xEnable, bool yEnable, bool zEnable) {
    // Set before the first Read, which already depends on it.
    useWorldPos = world;
    if (time <= 0) {
        if (!useWorldPos) {
            const engine::Vector3 current = Read();
            if (!xEnable) target.x = current.x;
            if (!yEnable) target.y = current.y;
            if (!zEnable) target.z = current.z;
        }
        Write(target);
        return;
    }
    d = time;
    t = 0;
    const engine::Vector3 current = Read();
    SetupAxis(xAxis, xEnable, current.x, target.x);
    SetupAxis(yAxis, yEnable, current.y, target.y);
    SetupAxis(zAxis, zEnable, current.z, target.z);
    toPos = target;
    bTween = BTween::MakeEase(method);
    SetEnabled(true);
    EndEvent = std::move(endEvent); // a replaced tween's callback is dropped unheard
}

void StartMove::StopMove() {
    bTween.reset();
    SetEnabled(false);
}

void StartMove::Update() {
    if (!bTween) return;
    engine::Vector3 p = Read();
    StepAxis(*bTween, xAxis, t, d, p.x);
    StepAxis(*bTween, yAxis, t, d, p.y);
    StepAxis(*bTween, zAxis, t, d, p.z);
    Write(p);
    // The clock advances after the write: with d = 1 and frames of 0.4 s the samples fall at 0,
    // 0.4, 0.8 and 1.2, and the fourth ends the tween.
    if (t < d) {
        t += engine::Time::DeltaTime();
        return;
    }
    // A disabled axis takes its present value, so the final write cannot pull it to the requested
    // target.
    if (!xAxis.canGo) toPos.x = p.x;
    if (!yAxis.canGo) toPos.y = p.y;
    if (!zAxis.canGo) toPos.z = p.z;
    Write(toPos);
    // Disabled before the callback, so a Move started from there stays enabled.
    SetEnabled(false);
    if (EndEvent) EndEvent();
}

void StartMove::OnDestroy() { EndEvent.Clear(); }

} // namespace game
