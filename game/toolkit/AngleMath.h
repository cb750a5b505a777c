// The two angle functions the rotation component needs, in degrees: linear
// interpolation along the shorter arc, and critically damped smoothing toward
// an angle along the shorter arc (a spring that settles without overshoot).
#pragma once

#include <limits>

namespace game {

class AngleMath {
public:
    // From `current` toward `target` along the shorter arc; the fraction is clamped to [0, 1].
    static float LerpAngle(float current, float target, float fraction);

    // Critically damped smoothing of a value toward `target` in about `smoothTime`
    // seconds (floored at 0.0001), never faster than `maxSpeed` units per second.
    // `velocity` carries the motion between calls. It never overshoots the target.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                            float maxSpeed = std::numeric_limits<float>::infinity(), float deltaTime = 0);
    // The same toward the nearest turn of `target` (the shorter arc).
    static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                                 float maxSpeed = std::numeric_limits<float>::infinity(), float deltaTime = 0);
};

} // namespace game
