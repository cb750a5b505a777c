/*
 * Scale switches off the object's fitter, takes the current scale as the start and enables the
 * component. Update eases all three axes, writes the exact target at the end, hands control back
 * to the fitter unless the target is zero, and then calls back.
 */
#include "game/toolkit/StartScale.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/toolkit/EaseStep.h"
#include "game/toolkit/FitScreen.h"
#include "game/toolkit/VectorEquality.h"

using game::ease_step::SetupAxis;
using game::ease_step::StepAxis;

namespace game {

void StartScale::Scale(engine::Vector3 target, float time, BTween::EaseType method, BTween::EndHandler endEvent) {
    fitScreen = GetComponent<FitScreen>();
    if (fitScreen) fitScreen->SetEnabled(false);
    d = time;
    t = 0;
    const engine::Vector3 current = GetTransform().LocalScale();
    SetupAxis(xAxis, true, current.x, target.x);
    SetupAxis(yAxis, true, current.y, target.y);
    SetupAxis(zAxis, true, current.z, target.z);
    toScale = target;
    bTween = BTween::MakeEase(method);
    SetEnabled(true);
    EndEvent = std::move(endEvent);
}

// Leaves the scale as it is and runs no callback; a fitter that Scale switched off stays off.
void StartScale::StopScale() {
    bTween.reset();
    SetEnabled(false);
}

void StartScale::Update() {
    if (!bTween) return;
    engine::Transform& trans = GetTransform();
    engine::Vector3 s = trans.LocalScale();
    StepAxis(*bTween, xAxis, t, d, s.x);
    StepAxis(*bTween, yAxis, t, d, s.y);
    StepAxis(*bTween, zAxis, t, d, s.z);
    trans.SetLocalScale(s);
    // With d = 0 this fails on the first Update, so the eased value just written is replaced by
    // the target in the same call.
    if (t < d) {
        t += engine::Time::DeltaTime();
        return;
    }
    trans.SetLocalScale(toScale);
    // A scale to nothing leaves fitting off, or the fitter would bring the size back.
    if (fitScreen && !IsZeroVector(toScale)) fitScreen->SetEnabled(true);
    // The fitter and this component are settled before the callback, so a Scale started there can
    // switch the fitter off again and keep itself enabled.
    SetEnabled(false);
    if (EndEvent) EndEvent();
}

void StartScale::OnDestroy() { EndEvent.Clear(); }

} // namespace game
