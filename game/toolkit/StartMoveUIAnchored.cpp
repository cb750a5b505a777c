/*
 * Move reads the anchored position, sets up both axes and enables the component; Update then eases
 * from that start and finishes on the exact target before calling back. Both reach the rect
 * transform through Rect, so neither depends on Awake having found it.
 */
#include "game/toolkit/StartMoveUIAnchored.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/toolkit/EaseStep.h"

using game::ease_step::SetupAxis;
using game::ease_step::StepAxis;

namespace game {

void StartMoveUIAnchored::Awake() { trans = GetComponent<engine::RectTransform>(); }

engine::RectTransform* StartMoveUIAnchored::Rect() {
    if (!trans) trans = GetComponent<engine::RectTransform>();
    return trans.Get();
}

void StartMoveUIAnchored::Move(engine::Vector2 target, float time, BTween::EaseType method,
                               BTween::EndHandler endEvent, bool xEnable, bool yEnable) {
    engine::RectTransform* rect = Rect();
    // Without a rect transform the request is dropped before any state changes: a running tween
    // keeps its settings and the new callback is not called.
    if (!rect) {
        engine::Log::Warning("StartMoveUIAnchored: '", GetGameObject().Name(), "' has no RectTransform");
        return;
    }
    const engine::Vector2 current = rect->AnchoredPosition();
    if (time <= 0) {
        if (!xEnable) target.x = current.x;
        if (!yEnable) target.y = current.y;
        rect->SetAnchoredPosition(target);
        return;
    }
    // Restarting replaces duration, clock and start values together, so a move begun mid-tween
    // eases on from where the element is now.
    d = time;
    t = 0;
    SetupAxis(xAxis, xEnable, current.x, target.x);
    SetupAxis(yAxis, yEnable, current.y, target.y);
    toPos = target;
    bTween = BTween::MakeEase(method);
    SetEnabled(true);
    EndEvent = std::move(endEvent);
}

void StartMoveUIAnchored::StopMove() {
    bTween.reset();
    SetEnabled(false);
}

void StartMoveUIAnchored::Update() {
    engine::RectTransform* rect = Rect();
    // While the rect transform is missing the clock stands still, so the tween waits instead of
    // running out unseen.
    if (!bTween || !rect) return;
    engine::Vector2 p = rect->AnchoredPosition();
    StepAxis(*bTween, xAxis, t, d, p.x);
    StepAxis(*bTween, yAxis, t, d, p.y);
    rect->SetAnchoredPosition(p);
    if (t < d) {
        t += engine::Time::DeltaTime();
        return;
    }
    // The final write covers both axes, so a disabled one is first given its current value.
    if (!xAxis.canGo) toPos.x = p.x;
    if (!yAxis.canGo) toPos.y = p.y;
    rect->SetAnchoredPosition(toPos);
    // Switched off ahead of the callback, which may start the next move and needs its enabling to
    // last.
    SetEnabled(false);
    if (EndEvent) EndEvent();
}

void StartMoveUIAnchored::OnDestroy() { EndEvent.Clear(); }

} // namespace game
