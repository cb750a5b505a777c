#include "game/toolkit/AngleMath.h"

#include <algorithm>

#include "engine/core/Math.h"

namespace game {

float AngleMath::LerpAngle(float current, float target, float fraction) {
    return current + engine::mathf::DeltaAngle(current, target) * engine::mathf::Clamp01(fraction);
}

float AngleMath::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    if (!(deltaTime > 0)) return current; // a paused clock moves nothing and keeps the velocity
    smoothTime = std::max(0.0001f, smoothTime);
    // Exact solution of the critically damped spring x'' = -omega^2 x - 2 omega x',
    // with exp(-omega dt) replaced by its accurate rational approximation.
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float goal = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = std::clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never pass the goal: land on it and stop.
    if ((goal - current > 0.0f) == (output > goal)) {
        output = goal;
        velocity = 0;
    }
    return output;
}

float AngleMath::SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                                 float deltaTime) {
    target = current + engine::mathf::DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

} // namespace game
