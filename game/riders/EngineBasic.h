// Base of the riders' engines: owns a rider's forward speed as three parts (the
// base speed changed by ramps, a boost part >= 0 and a penalty part <= 0) and
// the timed sequences that change them. EnginePower drives the human rider,
// EngineAI the computer riders; the rider classes only say what to change.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class Rigidbody;
}

namespace game {

class WheelRotateSelf;

class EngineBasic : public engine::Component {
public:
    static constexpr float SetSpeedTime = 0.5f;      // default ramp of SetCurrentSpeed
    static constexpr float StopTime = 2.0f;          // wind-down ramp to 0
    static constexpr float BoostRise = 5.0f;         // boost grows by target x 5 per second
    static constexpr float BoostDecay = 10.0f;       // per second, once the target is reached
    static constexpr float PenaltyFall = 50.0f;      // per second, down to the target
    static constexpr float PenaltyRecovery = 10.0f;  // per second, back up to 0
    static constexpr float FlyLock = 1.0f;           // seconds between two launches
    static constexpr float FireRatio = 1.3f;         // exhaust flame above 1.3 x PowerEngineSpeed
    static constexpr float WheelSpin = -20.0f;       // wheel degrees per second per unit of speed

    // Scene settings.
    engine::Handle<engine::Rigidbody> m_Rigidbody;
    engine::Handle<engine::GameObject> m_Transform; // the rider's node; this object when unset
    engine::Handle<engine::GameObject> MotoFire;    // exhaust flame

    bool isRunning = false;
    float PowerEngineSpeed = 0; // full cruising speed, set by StartRun
    float CurrentSpeed = 0;
    float buffSpeed = 0;
    float debuffSpeed = 0;
    // Seconds of the ramp in progress; every ramp step divides by the value it has then.
    float accelerationTime = SetSpeedTime;
    bool InFly = false;   // a fly launch happened less than FlyLock ago
    bool stayput = false; // the bubble hold: the rider stands still

    virtual void Preparation() {}
    virtual void StartRun(float speed) {}
    virtual void StopRun() {}
    virtual void SetCurrentSpeed(float speed) {}
    virtual void AddBuffFly(float force, float speed) {}
    virtual void AddSpeedUp(float speed) {}
    virtual void AddSpeedDown(float speed) {}
    virtual void StayPut(bool on) {}
    virtual void Retard(float down) {}
    virtual void Invincible(bool on, float speed) {}
    virtual float GetCurrentSpeed() { return 0; }

    // Starts a ramp of CurrentSpeed to `speed` over `time` seconds, alongside any
    // ramps already running ("ISetSpeed"); each ramp ends at its own target.
    void SetSpeed(float speed, float time);

    // Forgets the wheel spinners, so the next use finds a newly built motorbike's wheels.
    void UpdateEquips();
    // Every wheel spinner among the rider's descendants, gathered on first use.
    const std::vector<engine::Handle<WheelRotateSelf>>& m_WheelRotateSelf();

protected:
    void Awake() override;

    engine::GameObject* RiderNode() const;
    // Every sequence of this engine, and the ramps they were driving.
    void CancelAll();
    // The launch shared by both engines: force upward, a boost, then the lock.
    void Launch(float force, float speed);
    void UpdateMotoFire();
    void SetWheelSpin(float degreesPerSecond);

    // Boost "IAddSpeedUp": rise to the target, then decay to 0. The hooks let the
    // human engine show its alert and count weak boosts.
    engine::Sequence IAddSpeedUp(float speed);
    virtual void BoostBegan(float speed) {}
    virtual void BoostEnded() {}
    // Penalty "IAddSpeedDown": from 0 down to the (negative) target, then back to 0.
    engine::Sequence IAddSpeedDown(float speed);

private:
    struct Ramp {
        float target;
        float offset; // target minus CurrentSpeed when the ramp began
    };
    // One "ISetSpeed" sequence steps every ramp once per frame, after the frame is drawn.
    engine::Sequence ISetSpeed();
    bool StepRamp(Ramp& ramp, float deltaTime);

    std::vector<Ramp> m_ramps;
    std::optional<std::vector<engine::Handle<WheelRotateSelf>>> _wheelRotateSelf;
};

} // namespace game
