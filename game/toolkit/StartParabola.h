// Throws an object along a parabola in the x-y plane toward a target, at a
// constant horizontal speed, optionally bouncing where it lands. One per
// object; started through BTool::Parabola.
#pragma once

#include "engine/core/Math.h"
#include "game/toolkit/BBehaviour.h"
#include "game/toolkit/BTween.h"

namespace game {

class StartParabola : public BBehaviour {
public:
    BTween::EndHandler EndEvent;

    // The apex is halfway across in x and `height` above the higher end.
    void Move(engine::Vector3 toPos, float height, float speed, bool useWorldPos, bool isBounce, float elasticity,
              BTween::EndHandler endEvent);
    // Stops where it is; no callback.
    void StopMove();

    bool IsBouncing() const { return isBouncing; }
    engine::Vector3 Apex() const { return heightPos; }
    // Height of the arc at x (Lagrange form through start, apex and target,
    // each denominator padded by 0.5 so a degenerate arc never divides by zero).
    float HeightAt(float x) const;

protected:
    void BStep() override;
    void OnDestroy() override;

private:
    engine::Vector3 Read() const;
    void Write(engine::Vector3 p) const;
    void StepFlight();
    void StepBounce();
    void Finish();

    engine::Vector3 fromPos{}, heightPos{}, toPos{};
    float speed = 0;
    bool useWorldPos = false;
    bool isBounce = false;
    bool isBouncing = false;
    float speedX = 0;
    float a = 0;
    float speedY = 0;
    float speedYSub = 0;
    float g = 0;
    float priviousY = 0;
    float elasticity = 0.5f;
};

} // namespace game
