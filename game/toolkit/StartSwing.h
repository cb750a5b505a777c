// Rocks an object about its z angle around the local angles it had when the
// component was created; the amplitude falls linearly to nothing over the
// swing's time. One per object; started through BTool::Swing.
#pragma once

#include "engine/core/Math.h"
#include "game/toolkit/BBehaviour.h"
#include "game/toolkit/BTween.h"

namespace game {

class StartSwing : public BBehaviour {
public:
    BTween::EndHandler EndEvent;

    // `offsetAngle` degrees of amplitude at the start, `speed` radians of phase
    // per second, for `time` seconds from a random phase. A time of 0 does nothing.
    void Swing(float offsetAngle, float speed, float time, BTween::EndHandler endEvent);

    engine::Vector3 DefaultAngle() const { return defaultAngle; }
    float TimeLeft() const { return swingTime; }

protected:
    void Awake() override;
    void BStep() override;
    void OnDestroy() override;

private:
    engine::Vector3 defaultAngle{};
    engine::Vector3 addAngle{};
    float r = 0;
    float speed = 0;
    float swingTime = 0;
    float offsetAngle = 0; // degrees per second of swing left
};

} // namespace game
