#include "game/riders/EnginePower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/audio/SoundEmitter.h"
#include "game/screens/DialogAlert.h"

namespace game {

namespace {
constexpr const char* kBoost = "IAddSpeedUp";
constexpr const char* kPenalty = "IAddSpeedDown";
constexpr const char* kStop = "IStopRun";
} // namespace

void EnginePower::Preparation() {
    CancelAll();
    DropSpeedUpAlert();
    isRunning = false;
    CurrentSpeed = buffSpeed = debuffSpeed = 0;
    InFly = false;
    // SpeedUpCount is left alone: only a boost that runs its course clears it, so a
    // streak cut short by the finish or a restart goes on in the next race.
    m_pendingMoveStep = -1;
    UpdateMotoFire();
}

void EnginePower::StartRun(float speed) {
    CancelAll();
    DropSpeedUpAlert();
    PowerEngineSpeed = speed;
    isRunning = true;
    SetCurrentSpeed(speed);
    buffSpeed = debuffSpeed = 0;
    InFly = false;
}

void EnginePower::StopRun() {
    SetSpeed(0, StopTime);
    StartSequence(kStop, IStopRun());
}

engine::Sequence EnginePower::IStopRun() {
    StopSequence(kBoost);
    DropSpeedUpAlert();
    buffSpeed = 0;
    co_await engine::WaitSeconds{accelerationTime};
    co_await engine::WaitSeconds{StopExtraWait};
    CancelAll(); // this sequence included: it finishes below without waiting again
    CurrentSpeed = buffSpeed = debuffSpeed = 0;
    isRunning = false;
    SetWheelSpin(0);
}

void EnginePower::SetCurrentSpeed(float speed) { SetSpeed(speed, SetSpeedTime); }

void EnginePower::AddBuffFly(float /*force*/, float speed) { Launch(FlyForce, speed); }

void EnginePower::AddSpeedUp(float speed) {
    speed = std::max(speed, buffSpeed);
    if (speed < WeakBoostRatio * PowerEngineSpeed) SpeedUpCount += 1;
    if (SpeedUpCount > WeakBoostsBeforeFull) {
        speed = PowerEngineSpeed;
        SpeedUpCount = 0;
    }
    StartSequence(kBoost, IAddSpeedUp(speed));
}

void EnginePower::AddSpeedDown(float speed) { StartSequence(kPenalty, IAddSpeedDown(speed)); }

void EnginePower::StayPut(bool on) {
    stayput = on;
    if (!on) debuffSpeed = 0;
}

void EnginePower::Retard(float down) { AddSpeedDown(down); }

void EnginePower::Invincible(bool on, float speed) {
    StopSequence(kBoost);
    StopSequence(kPenalty);
    DropSpeedUpAlert();
    debuffSpeed = 0;
    buffSpeed = on ? speed : 0;
}

float EnginePower::GetCurrentSpeed() { return CurrentSpeed + buffSpeed + debuffSpeed; }

void EnginePower::BoostBegan(float speed) {
    if (speed < AlertBoostRatio * PowerEngineSpeed) return;
    // One alert at a time: a strong boost that replaces another takes its place.
    DropSpeedUpAlert();
    m_speedUpAlert = DialogAlert::GetCustomUI("UIAlertSpeedUp");
    SoundEmitter::PlayAudioClipSound("speedup");
}

void EnginePower::BoostEnded() {
    DropSpeedUpAlert();
    SpeedUpCount = 0;
}

void EnginePower::DropSpeedUpAlert() {
    if (engine::GameObject* alert = m_speedUpAlert.Get()) engine::Destroy(alert);
    m_speedUpAlert.Reset();
}

void EnginePower::OnDestroy() { DropSpeedUpAlert(); }

void EnginePower::Update() {
    if (!isRunning) return;
    if (stayput) debuffSpeed = -std::fabs(CurrentSpeed + buffSpeed);
    MoveForward(engine::Time::DeltaTime() * (CurrentSpeed + buffSpeed + debuffSpeed));
    UpdateMotoFire();
    SetWheelSpin(WheelSpin * GetCurrentSpeed());
}

void EnginePower::LateUpdate() {
    if (isRunning && stayput) debuffSpeed = -std::fabs(CurrentSpeed + buffSpeed);
}

void EnginePower::MoveForward(float step) {
    engine::Runtime* rt = engine::Runtime::Current();
    engine::Rigidbody* body = m_Rigidbody.Get();
    if (!body || !body->IsKinematic() || !body->IsActiveAndEnabled() || !rt ||
        !rt->GetSystem<engine::PhysicsWorld>()) {
        // No kinematic body: the rider's node moves itself. A dynamic body follows
        // its node (moves by code teleport it), so sideways steps made by code in
        // the same frame are kept instead of being overwritten by the simulated pose.
        RiderNode()->GetTransform().Translate({0, 0, step}, engine::Space::World);
        return;
    }
    engine::Vector3 from = body->Position();
    // A body only takes its move target at the next physics step; a frame without
    // one must add to the target still pending, or its travel would be lost.
    const double fixedStep = rt->Clock().fixedTime;
    if (m_pendingMoveStep == fixedStep) from.z = m_pendingMove.z;
    m_pendingMove = from + engine::Vector3{0, 0, step};
    m_pendingMoveStep = fixedStep;
    body->MovePosition(m_pendingMove);
}

} // namespace game
