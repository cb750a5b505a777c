/*
 * Displaces an object by a fresh random offset on every step until a timer runs out, then puts it
 * back. Shake sets the timer, radius and callback and enables the component; BStep counts down and
 * ends the shake by itself, while StopShake cuts it short. Awake must have stored the rest
 * position before either of them writes it back.
 */
#include "game/toolkit/StartShake.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/App.h"
#include "game/toolkit/BTool.h"
#include "game/toolkit/VectorEquality.h"

namespace game {

void StartShake::Awake() { defaultPos = GetTransform().LocalPosition(); }

void StartShake::Shake(float radius, float time, bool scale, BTween::EndHandler endEvent) {
    shakerTimer = time;
    useScale = scale;
    // On a screen 1000 pixels high a radius of 5 gives 1000 * 5 * 0.002 = 10 units either way on
    // each axis.
    offset = static_cast<float>(engine::App::ScreenHeight()) * radius * 0.002f;
    SetEnabled(true);
    EndEvent = std::move(endEvent);
    if (useScale) {
        // The rest scale is taken once, so a shake started mid-pop does not grow the object further.
        if (IsZeroVector(defaultScale)) defaultScale = GetTransform().LocalScale();
        BTool::Scale(GetTransform(), defaultScale * 1.2f, 0.1f);
    }
}

void StartShake::StopShake() {
    shakerTimer = 0;
    GetTransform().SetLocalPosition(defaultPos);
    SetEnabled(false);
    if (useScale) BTool::Scale(GetTransform(), defaultScale);
}

void StartShake::BStep() {
    if (shakerTimer <= 0) return;
    shakerTimer -= engine::Time::DeltaTime();
    shakerOffset.x = engine::Random::Range(-offset, offset);
    shakerOffset.y = engine::Random::Range(-offset, offset);
    shakerOffset.z = engine::Random::Range(-offset, offset);
    engine::Transform& trans = GetTransform();
    trans.SetLocalPosition(defaultPos + shakerOffset);
    if (shakerTimer > 0) return;
    trans.SetLocalPosition(defaultPos);
    // Disabled before the callback runs, so a shake started from the callback stays enabled.
    SetEnabled(false);
    if (EndEvent) EndEvent();
    if (useScale) BTool::Scale(trans, defaultScale, 0.2f);
}

void StartShake::OnDestroy() { EndEvent.Clear(); }

} // namespace game
