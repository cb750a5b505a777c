// The human rider's engine: moves the rider's body along +z at the effective
// speed (the race distance and the drum's turn follow from it), counts weak
// boosts and shows the speed-up alert for strong ones.
#pragma once

#include "game/riders/EngineBasic.h"

namespace game {

class EnginePower : public EngineBasic {
public:
    static constexpr float FlyForce = 600.0f;        // whatever force the caller passes
    static constexpr float WeakBoostRatio = 0.35f;   // boosts below 0.35 x power count as weak
    static constexpr int WeakBoostsBeforeFull = 3;   // the 4th weak boost in a row runs at full power
    static constexpr float AlertBoostRatio = 0.5f;   // boosts from 0.5 x power show the alert
    static constexpr float StopExtraWait = 0.2f;     // after the wind-down ramp, before shutting off

    int SpeedUpCount = 0;

    void Preparation() override;
    void StartRun(float speed) override;
    void StopRun() override;
    void SetCurrentSpeed(float speed) override;
    void AddBuffFly(float force, float speed) override;
    void AddSpeedUp(float speed) override;
    void AddSpeedDown(float speed) override;
    void StayPut(bool on) override;
    void Retard(float down) override;
    void Invincible(bool on, float speed) override;
    // CurrentSpeed + buffSpeed + debuffSpeed.
    float GetCurrentSpeed() override;

protected:
    void Update() override;
    // The hold again after the frame's sequences, so the speed others read this frame is 0 too.
    void LateUpdate() override;
    void OnDestroy() override;
    void BoostBegan(float speed) override;
    void BoostEnded() override;

private:
    engine::Sequence IStopRun();
    void DropSpeedUpAlert();
    void MoveForward(float step);

    engine::Handle<engine::GameObject> m_speedUpAlert; // the alert of the boost in progress
    // A MovePosition target not yet taken by a physics step, so frames without a
    // step still add their travel.
    engine::Vector3 m_pendingMove{};
    double m_pendingMoveStep = -1;
};

} // namespace game
