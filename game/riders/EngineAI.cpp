/*
 * Turns a computer rider's speed into an angle of its pivot. Each frame Update works out the
 * catch-up bonus, cancels the speed of a held rider, then turns the pivot by the gap to the
 * human's speed. Boosts, penalties and ramps run as base class sequences that write the speed
 * parts in between. Nothing moves until StartRun sets isRunning, and the stop sequence clears it
 * after the wind-down.
 */
#include "game/riders/EngineAI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "game/race/GameCentral.h"
#include "game/race/SceneControl.h"

namespace game {

namespace {
constexpr const char* kBoost = "IAddSpeedUp";
constexpr const char* kPenalty = "IAddSpeedDown";
constexpr const char* kStop = "IStopRun";

// Signed degrees in (-180, 180], so a pivot read back as 359 counts as -1.
float Signed(float degrees) {
    const float a = engine::mathf::NormalizeAngle(degrees);
    return a > 180.0f ? a - 360.0f : a;
}
} // namespace

void EngineAI::Awake() {
    EngineBasic::Awake();
    Human();
}

engine::GameObject* EngineAI::Human() {
    if (!TransformPlayer)
        if (engine::Transform* human = GameCentral::GetPlayerTransform()) TransformPlayer = &human->GetGameObject();
    return TransformPlayer.Get();
}

float EngineAI::CatchUpBonus(float riderZ, float humanZ) {
    if (riderZ >= humanZ) return 0;
    const float distance = GameCentral::GameDistance;
    const float factor = distance != 0 ? (distance - humanZ) / distance : 0.0f;
    return (humanZ - riderZ) * std::clamp(factor, 0.0f, CatchUpLimit);
}

void EngineAI::Preparation() {
    CancelAll();
    isRunning = false;
    CurrentSpeed = buffSpeed = debuffSpeed = 0;
    // The bonus belongs to a running race; on the grid the rider's speed is 0.
    AISpeedRemedy = 0;
    InFly = false;
    UpdateMotoFire();
}

void EngineAI::StartRun(float speed) {
    // Ends a wind-down still waiting from StopRun, which would otherwise switch the new run off.
    CancelAll();
    PowerEngineSpeed = speed;
    isRunning = true;
    SetCurrentSpeed(speed);
    InFly = false;
    buffSpeed = 0;
}

void EngineAI::StopRun() {
    // Goes first because it stores StopTime in accelerationTime, the time IStopRun waits for.
    SetSpeed(0, StopTime);
    StartSequence(kStop, IStopRun());
}

engine::Sequence EngineAI::IStopRun() {
    co_await engine::WaitSeconds{accelerationTime};
    // A penalty still running is left to finish on its own.
    StopSequence(kBoost);
    CurrentSpeed = 0;
    buffSpeed = 0;
    AISpeedRemedy = 0;
    isRunning = false;
    SetWheelSpin(0);
}

void EngineAI::SetCurrentSpeed(float speed) { SetSpeed(speed, SetSpeedTime); }

void EngineAI::AddBuffFly(float force, float speed) { Launch(force, speed); }

void EngineAI::AddSpeedUp(float speed) { StartSequence(kBoost, IAddSpeedUp(speed)); }

void EngineAI::AddSpeedDown(float speed) { StartSequence(kPenalty, IAddSpeedDown(speed)); }

void EngineAI::StayPut(bool on) {
    stayput = on;
    if (on) {
        if (engine::GameObject* pivot = TransformCenter.Get()) stayputAngle = pivot->GetTransform().LocalEulerAngles().x;
    } else {
        // The hold left this part at minus the whole speed, so it must be cleared for the rider to
        // move again.
        debuffSpeed = 0;
    }
}

void EngineAI::Retard(float down) { AddSpeedDown(down); }

void EngineAI::Invincible(bool on, float speed) {
    // Both sequences write their speed part every frame and would overwrite the fixed boost set
    // below, which stays until this is called with false.
    StopSequence(kBoost);
    StopSequence(kPenalty);
    debuffSpeed = 0;
    buffSpeed = on ? speed : 0;
}

float EngineAI::GetCurrentSpeed() { return CurrentSpeed + buffSpeed + AISpeedRemedy + debuffSpeed; }

void EngineAI::LateUpdate() {
    if (isRunning && stayput) debuffSpeed = -std::fabs(CurrentSpeed + buffSpeed + AISpeedRemedy);
}

void EngineAI::Update() {
    if (!isRunning) return;
    const float dt = engine::Time::DeltaTime();
    engine::GameObject* human = Human();
    const float humanZ = human ? human->GetTransform().Position().z : 0.0f;
    AISpeedRemedy = CatchUpBonus(RiderNode()->GetTransform().Position().z, humanZ);
    // Needs this frame's bonus and must precede the speed reads below: base 20, boost 5 and bonus
    // 3 give a penalty of -28, so the sum is 0.
    if (stayput) debuffSpeed = -std::fabs(CurrentSpeed + buffSpeed + AISpeedRemedy);

    if (engine::GameObject* pivot = TransformCenter.Get()) {
        engine::Transform& t = pivot->GetTransform();
        t.SetPosition({0, -SceneControl::LANDRADIUS, humanZ});
        // Relative to the human the rider covers exactly the speed difference of arc.
        speedAdjust = GetCurrentSpeed() - GameCentral::GetPlayerSpeed();
        const engine::Vector3 euler = t.LocalEulerAngles();
        // At speed 30 against the human's 20, a frame of 0.02 s covers 0.2 units of arc, about
        // 0.09 degrees. At either end of the window the rider keeps its place however large the
        // difference.
        const float angle = Signed(euler.x) + speedAdjust * dt / AngleDiatance;
        t.SetLocalEulerAngles({std::clamp(angle, PivotMinAngle, PivotMaxAngle), euler.y, euler.z});
    }
    UpdateMotoFire();
    SetWheelSpin(WheelSpin * GetCurrentSpeed());
}

} // namespace game
