// Turns an object toward target Euler angles (by interpolation or by damped
// smoothing), or by an amount about z at a fixed speed. One per object; started
// through BTool::Rotate and BTool::AddAngle. The race camera turns with it.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "game/toolkit/BBehaviour.h"
#include "game/toolkit/BTween.h"

namespace game {

class StartRotate : public BBehaviour {
public:
    enum class Method : std::int32_t {
        Normal = 0, // shorter-arc interpolation; a larger time turns faster
        Smooth = 1, // critically damped smoothing; a larger time turns more slowly
    };
    enum class RotateMethod : std::int32_t {
        Nearest = 0,  // toward toAngle
        AddAngle = 1, // by addValue about z
    };

    BTween::EndHandler EndEvent;
    Method method = Method::Normal;
    RotateMethod rotateMethod = RotateMethod::Nearest;

    // Keeps the smoothing velocities, so a new target taken mid-turn does not jolt.
    void Rotate(engine::Vector3 toAngle, float time, bool useWorldAngle, Method method, BTween::EndHandler endEvent);
    // Turns the local z by |addValue| degrees (up when positive), `speed` degrees per 1/60 s.
    void AddAngle(float addValue, float speed, BTween::EndHandler endEvent);

    engine::Vector3 ToAngle() const { return toAngle; }
    engine::Vector3 Velocities() const { return {currVX, currVY, currVZ}; }

protected:
    void BStep() override;
    void OnDestroy() override;

private:
    void StepAddAngle();
    void StepNearest();
    engine::Vector3 ReadAngles() const;
    void WriteAngles(engine::Vector3 angles) const;
    void Finish();

    engine::Vector3 toAngle{};
    float currVX = 0, currVY = 0, currVZ = 0;
    float time = 0;
    float addValue = 0;
    float speed = 0;
    bool isAdd = false;
    bool useWorldAngle = false;
};

} // namespace game
