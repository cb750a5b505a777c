/*
 * Steps the three speed parts over time for both kinds of engine. SetSpeed queues ramps that a
 * single sequence applies to CurrentSpeed at the end of each frame, while boosts and penalties
 * have their own sequences writing buffSpeed and debuffSpeed. The derived engines add the parts up
 * and move the rider. Starting a boost or penalty under its usual name replaces the one in
 * progress, whereas ramps pile up.
 */
#include "game/riders/EngineBasic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/riders/WheelRotateSelf.h"

namespace game {

namespace {
constexpr const char* kRamp = "ISetSpeed";
constexpr const char* kFlyRelease = "ReleaseFly";
} // namespace

void EngineBasic::Awake() {
    if (!m_Transform) m_Transform = &GetGameObject();
}

engine::GameObject* EngineBasic::RiderNode() const {
    engine::GameObject* node = m_Transform.Get();
    return node ? node : &GetGameObject();
}

// Repeated calls stack: each ramp adds its own share per frame, so a throttle held over several
// frames accelerates faster than one ramp would.
void EngineBasic::SetSpeed(float speed, float time) {
    accelerationTime = time;
    const bool driving = IsSequenceRunning(kRamp);
    // Ramps left behind by a driver that was stopped from outside (object switched off) are void.
    if (!driving) m_ramps.clear();
    const float offset = speed - CurrentSpeed;
    // Already at the target, so no ramp is added, but ramps under way go on and now use the new
    // time.
    if (offset == 0) {
        CurrentSpeed = speed;
        return;
    }
    // Queued before the driver starts, because the driver finishes as soon as it finds the list
    // empty.
    m_ramps.push_back({speed, offset});
    if (!driving) StartSequence(kRamp, ISetSpeed());
}

engine::Sequence EngineBasic::ISetSpeed() {
    while (!m_ramps.empty()) {
        co_await engine::EndOfFrame{};
        const float dt = engine::Time::DeltaTime();
        // The index stays put after an erase, since the next ramp has moved into that slot.
        for (size_t i = 0; i < m_ramps.size();) {
            if (StepRamp(m_ramps[i], dt))
                m_ramps.erase(m_ramps.begin() + static_cast<std::ptrdiff_t>(i));
            else
                ++i;
        }
    }
}

bool EngineBasic::StepRamp(Ramp& ramp, float deltaTime) {
    const bool rising = ramp.offset > 0;
    auto reached = [&](float speed) { return rising ? speed >= ramp.target : speed <= ramp.target; };
    // Another ramp may have carried the speed past this target already; it is then set back to the
    // target. A time of 0 or less jumps straight there and avoids the division below.
    if (reached(CurrentSpeed) || accelerationTime <= 0) {
        CurrentSpeed = ramp.target;
        return true;
    }
    // From 0 to 20 over 0.5 s, a frame of 0.02 s adds 20 * 0.02 / 0.5 = 0.8.
    const float next = CurrentSpeed + ramp.offset * deltaTime / accelerationTime;
    // The step that would pass the target lands on it, so the speed never overshoots.
    if (reached(next)) {
        CurrentSpeed = ramp.target;
        return true;
    }
    CurrentSpeed = next;
    return false;
}

void EngineBasic::CancelAll() {
    StopAllSequences();
    m_ramps.clear();
}

// A boost of 10 from rest rises by 50 per second, so it peaks after about 0.2 s and takes about 1
// s to decay. If buffSpeed is already above the target, the rise is skipped and it decays from
// there.
engine::Sequence EngineBasic::IAddSpeedUp(float speed) {
    BoostBegan(speed);
    // A restarted boost rises from wherever the one it replaced left buffSpeed.
    while (buffSpeed < speed) {
        buffSpeed += engine::Time::DeltaTime() * speed * BoostRise;
        co_await engine::NextFrame{};
    }
    while (buffSpeed > 0) {
        buffSpeed = std::max(0.0f, buffSpeed - engine::Time::DeltaTime() * BoostDecay);
        co_await engine::NextFrame{};
    }
    BoostEnded();
    buffSpeed = 0;
}

// The target must be negative to have an effect. For -15 the fall takes about 0.3 s and the
// recovery about 1.5 s; a target of 0 or more just clears the penalty.
engine::Sequence EngineBasic::IAddSpeedDown(float speed) {
    // A new penalty discards what is left of the previous one.
    debuffSpeed = 0;
    while (debuffSpeed > speed) {
        debuffSpeed -= engine::Time::DeltaTime() * PenaltyFall;
        co_await engine::NextFrame{};
    }
    while (debuffSpeed < 0) {
        debuffSpeed = std::min(0.0f, debuffSpeed + engine::Time::DeltaTime() * PenaltyRecovery);
        co_await engine::NextFrame{};
    }
    debuffSpeed = 0;
}

void EngineBasic::Launch(float force, float speed) {
    // A launch during the lock is dropped whole, its boost included.
    if (InFly) return;
    if (engine::Rigidbody* body = m_Rigidbody.Get()) body->AddForce({0, force, 0}, engine::ForceMode::Force);
    AddSpeedUp(speed);
    InFly = true;
    // The lock lasts a full second from this launch, whatever reset InFly before it.
    CancelInvoke(kFlyRelease);
    Invoke(kFlyRelease, [this] { InFly = false; }, FlyLock);
}

void EngineBasic::UpdateMotoFire() {
    engine::GameObject* fire = MotoFire.Get();
    if (!fire) return;
    // With a cruising speed of 20 the flame needs more than 26, so it takes a boost or bonus
    // rather than plain cruising.
    const bool on = GetCurrentSpeed() > FireRatio * PowerEngineSpeed;
    if (fire->ActiveSelf() != on) fire->SetActive(on);
}

void EngineBasic::SetWheelSpin(float degreesPerSecond) {
    for (const auto& wheel : m_WheelRotateSelf())
        if (WheelRotateSelf* w = wheel.Get()) w->angle = degreesPerSecond;
}

void EngineBasic::UpdateEquips() { _wheelRotateSelf.reset(); }

// The list is kept even when it comes out empty, so UpdateEquips has to be called after the
// motorbike is rebuilt. Inactive wheels are gathered too.
const std::vector<engine::Handle<WheelRotateSelf>>& EngineBasic::m_WheelRotateSelf() {
    if (!_wheelRotateSelf) {
        _wheelRotateSelf.emplace();
        for (WheelRotateSelf* wheel : RiderNode()->GetComponentsInChildren<WheelRotateSelf>(true))
            _wheelRotateSelf->push_back(wheel);
    }
    return *_wheelRotateSelf;
}

} // namespace game
