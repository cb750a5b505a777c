// A computer rider's engine: never moves its rider along z. It keeps the rider's
// pivot (a node on the drum axis) under the human rider and turns it by the
// difference of the two speeds, so the rider drifts ahead or behind along the
// drum within a fixed arc window, with a catch-up bonus while it trails.
#pragma once

#include "game/riders/EngineBasic.h"

namespace game {

class EngineAI : public EngineBasic {
public:
    static constexpr float CatchUpLimit = 0.3f;  // largest catch-up multiplier
    static constexpr float PivotMinAngle = 22.5f;
    static constexpr float PivotMaxAngle = 77.5f;

    // Scene setting: the rider's pivot on the drum axis.
    engine::Handle<engine::GameObject> TransformCenter;
    // The human rider's node, looked up when first active (and again when gone).
    engine::Handle<engine::GameObject> TransformPlayer;
    // World units of arc per degree of pivot turn.
    float AngleDiatance = 2.2222f;
    float speedAdjust = 0;    // own effective speed minus the human's, last frame
    float AISpeedRemedy = 0;  // catch-up bonus of this frame
    float stayputAngle = 0;   // pivot angle when the hold began
    bool inSettingTime = false;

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
    // CurrentSpeed + buffSpeed + AISpeedRemedy + debuffSpeed.
    float GetCurrentSpeed() override;

    // The catch-up bonus of a rider at `riderZ` with the human at `humanZ`.
    static float CatchUpBonus(float riderZ, float humanZ);

protected:
    void Awake() override;
    void Update() override;
    // The hold again after the frame's sequences, so the speed others read this frame is 0 too.
    void LateUpdate() override;

private:
    engine::Sequence IStopRun();
    engine::GameObject* Human();
};

} // namespace game
