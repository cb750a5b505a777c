/*
 * The human's engine is driven frame by frame, and its speed is read as three parts: a base speed
 * moved by ramps, a boost and a penalty, each changed over time by a sequence. The tests measure
 * the pace of each part, then what starting, stopping, holding, invincibility and flight do to
 * sequences already running. Counters that outlive a sequence, such as the streak of weak boosts
 * and the flight lock, are checked across cancellations. The last tests cover what follows from
 * the speed: wheels, exhaust flame and distance travelled, with and without a physics body.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "game/race/UICanvas.h"
#include "game/riders/WheelRotateSelf.h"
#include "tests/race/RaceTestSupport.h"

using namespace race_test;
using game::EngineBasic;
using game::EnginePower;

namespace {

class HumanEngine : public RaceScene {
protected:
    // The canvas and the alert prefab have to exist before a strong boost, which puts its alert on
    // screen.
    void SetUp() override {
        RaceScene::SetUp();
        engine = MakeHuman();
        GameObject* canvas = GameObject::Create("UICanvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<game::UICanvas>();
        Resources::RegisterPrefab("UIAlertSpeedUp", [] { return GameObject::Create("UIAlertSpeedUp"); });
    }
    float Z() const { return engine->GetTransform().Position().z; }
    // Frames until `done` holds (at most `limit`); the count, or -1.
    template <class Pred> int FramesUntil(Pred done, int limit = 1000) {
        // A frame runs before the first check, so the result is at least 1 even if the condition
        // held from the start.
        for (int k = 1; k <= limit; ++k) {
            Frames(1);
            if (done()) return k;
        }
        return -1;
    }
    EnginePower* engine = nullptr;
};

TEST_F(HumanEngine, RampsMoveAtTheirOwnPaceAndLandExactlyOnTheTarget) {
    struct Ramp {
        const char* name;
        float from, to, time;
    };
    const Ramp ramps[] = {
        {"throttle from the grid", 0, 20, 0.5f},
        {"finger lifted", 20, 12, 0.5f},
        {"wind-down", 20, 0, 2.0f},
        {"no change", 7, 7, 0.5f},
    };
    for (const Ramp& r : ramps) {
        SCOPED_TRACE(r.name);
        engine->CurrentSpeed = r.from;
        engine->SetSpeed(r.to, r.time);
        // Starting on the target must not leave a sequence behind; the division by frames below
        // makes no sense for it either.
        if (r.from == r.to) {
            EXPECT_FALSE(engine->IsSequenceRunning("ISetSpeed")) << "nothing to ramp";
            continue;
        }
        // The pace comes from the whole distance and time: 20 in 0.5 s is 40 a second, or 0.667 a
        // frame.
        const float perFrame = (r.to - r.from) / r.time * kDt;
        float previous = r.from;
        int frames = 0;
        // Exact comparison is intended, since a ramp has to land on its target; the frame limit
        // ends the loop if it does not.
        while (engine->CurrentSpeed != r.to && frames < 1000) {
            Frames(1);
            ++frames;
            const float step = engine->CurrentSpeed - previous;
            // The last step is left out, because it is cut to fit the target.
            if (engine->CurrentSpeed != r.to) EXPECT_NEAR(step, perFrame, 1e-4f) << "frame " << frames;
            // Never beyond the target on the way.
            EXPECT_LE((engine->CurrentSpeed - r.to) * (r.to > r.from ? 1 : -1), 0.0f);
            previous = engine->CurrentSpeed;
        }
        // 30 frames for half a second and 120 for two; rounding in the summed steps may cost one
        // more.
        const int expected = static_cast<int>(std::lround(r.time / kDt));
        EXPECT_GE(frames, expected);
        EXPECT_LE(frames, expected + 1);
        // Two more frames show that the speed stays put and the sequence has ended.
        Frames(2);
        EXPECT_EQ(engine->CurrentSpeed, r.to);
        EXPECT_FALSE(engine->IsSequenceRunning("ISetSpeed"));
    }
}

// Both ramps run side by side at 40 a second each, so 20 is reached at 80 a second in 0.25 s, or
// 15 frames.
TEST_F(HumanEngine, RampsTowardTheSameTargetAddUpAndArriveSooner) {
    engine->SetSpeed(20, 0.5f);
    engine->SetSpeed(20, 0.5f);
    const int frames = FramesUntil([&] { return engine->CurrentSpeed == 20; });
    EXPECT_GE(frames, 15);
    EXPECT_LE(frames, 16);
}

TEST_F(HumanEngine, ALaterRampTimeChangesThePaceOfARampAlreadyRunning) {
    engine->SetSpeed(20, 0.5f);
    Frames(6); // 4 units in
    // The ramp time is shared: the running ramp keeps its distance of 20 but divides it by the new
    // 2 s, so it slows from 40 to 10 a second.
    engine->SetSpeed(engine->CurrentSpeed, 2.0f); // a ramp of no change, only a slower pace
    const float before = engine->CurrentSpeed;
    Frames(1);
    EXPECT_NEAR(engine->CurrentSpeed - before, 20 / 2.0f * kDt, 1e-4f);
}

TEST_F(HumanEngine, BoostRisesFromWhereItIsThenDecaysAndEndsAtZero) {
    engine->StartRun(20);
    Frames(1);
    engine->AddSpeedUp(6); // weak: below 7, counted
    EXPECT_EQ(engine->SpeedUpCount, 1);
    // Checked before any frame has run: the call itself takes the first step of 30 / 60 = 0.5.
    EXPECT_NEAR(engine->buffSpeed, 30 * kDt, 1e-5f) << "the first step comes at once";
    float peak = 0;
    std::vector<float> trace;
    // The length limit keeps a boost that does not end from hanging the test.
    while (engine->IsSequenceRunning("IAddSpeedUp") && trace.size() < 200) {
        Frames(1);
        trace.push_back(engine->buffSpeed);
        peak = std::max(peak, engine->buffSpeed);
    }
    EXPECT_GE(peak, 6.0f);
    // The rise stops at the first step that reaches the target, so it may overshoot by less than
    // one step.
    EXPECT_LT(peak, 6.0f + 30 * kDt);
    // Rising at 30 per second, falling at 10 per second.
    EXPECT_NEAR(trace[1] - trace[0], 30 * kDt, 1e-4f);
    // A rise of 6 takes about 12 frames, so samples 20 and 21 lie well inside the decay.
    EXPECT_NEAR(trace[20] - trace[21], 10 * kDt, 1e-4f);
    EXPECT_EQ(engine->buffSpeed, 0);
    EXPECT_EQ(engine->SpeedUpCount, 0) << "a boost that ends normally clears the count";
    for (float b : trace) EXPECT_GE(b, 0.0f);
}

TEST_F(HumanEngine, TheFourthWeakBoostInARowRunsAtFullPowerWithItsAlertAndSound) {
    auto alerts = [&] {
        int n = 0;
        // Objects already marked for destruction are left out, so an alert on its way out does not
        // count as showing.
        for (const auto& o : rt.Objects()) n += o->Name() == "UIAlertSpeedUp" && !o->DestroyRequested();
        return n;
    };
    engine->StartRun(20);
    Frames(40);
    for (int k = 1; k <= 3; ++k) {
        engine->AddSpeedUp(6);
        EXPECT_EQ(engine->SpeedUpCount, k);
        Frames(5); // still rising: the next pick-up comes before this boost has decayed
    }
    EXPECT_EQ(Plays("speedup"), 0u);
    EXPECT_EQ(alerts(), 0);
    engine->AddSpeedUp(6);
    // The fourth weak boost uses up the streak, so the count goes back to 0 at once.
    EXPECT_EQ(engine->SpeedUpCount, 0);
    EXPECT_EQ(Plays("speedup"), 1u);
    EXPECT_EQ(alerts(), 1);
    Frames(30);
    EXPECT_GT(engine->buffSpeed, 15.0f) << "target 20, not 6";
    while (engine->IsSequenceRunning("IAddSpeedUp")) Frames(1);
    Frames(1);
    EXPECT_EQ(alerts(), 0) << "the alert goes with its boost";

    // A strong boost cut short by another strong one leaves a single alert.
    engine->AddSpeedUp(12);
    // The first strong boost is still running when the second starts, so its alert has to be
    // replaced, not joined by another.
    Frames(3);
    engine->AddSpeedUp(12);
    Frames(1);
    EXPECT_EQ(alerts(), 1);
    engine->StopRun();
    Frames(1);
    EXPECT_EQ(alerts(), 0) << "the wind-down drops the boost and its alert";
}

TEST_F(HumanEngine, AWeakBoostStreakCutShortGoesOnUntilABoostRunsItsCourse) {
    struct Cut {
        const char* what;
        std::function<void(EnginePower&)> cut;
    };
    // Three ways to end a boost before it decays to zero. Such an end must leave the streak's
    // count as it was.
    const std::vector<Cut> cuts{
        {"the finish, then the next race",
         [this](EnginePower& e) {
             e.StopRun();
             Run(2.5f);
             ASSERT_FALSE(e.isRunning);
             e.Preparation();
             e.StartRun(20);
         }},
        {"a restart mid-race",
         [](EnginePower& e) {
             e.Preparation();
             e.StartRun(20);
         }},
        {"an invincibility", [](EnginePower& e) { e.Invincible(true, 0); }},
    };
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.what);
        engine->Preparation();
        // Cleared by hand, because Preparation keeps the count, as the second of the cuts relies
        // on.
        engine->SpeedUpCount = 0;
        engine->StartRun(20);
        Frames(40);
        engine->AddSpeedUp(6);
        Frames(5);
        engine->AddSpeedUp(6);
        Frames(5);
        c.cut(*engine);
        Frames(40);
        EXPECT_EQ(engine->SpeedUpCount, 2) << "no boost ran its course";
        engine->AddSpeedUp(6);
        Frames(5);
        // Sounds add up over the cases, so the check compares with the count just before the
        // fourth boost.
        const size_t sounds = Plays("speedup");
        engine->AddSpeedUp(6); // the fourth of the streak
        EXPECT_EQ(engine->SpeedUpCount, 0);
        EXPECT_EQ(Plays("speedup"), sounds + 1) << "runs at full power";
        while (engine->IsSequenceRunning("IAddSpeedUp")) Frames(1);
        engine->AddSpeedUp(6);
        EXPECT_EQ(engine->SpeedUpCount, 1) << "a new streak after a boost that ran its course";
    }
}

TEST_F(HumanEngine, APenaltyRestartsFromZeroFallsThenRecovers) {
    engine->StartRun(20);
    engine->AddSpeedDown(-3);
    while (engine->debuffSpeed > -3) Frames(1);
    engine->AddSpeedDown(-8);
    // The old penalty of -3 is dropped rather than added to: the value is -50 / 60 = -0.833 right
    // after the call.
    EXPECT_NEAR(engine->debuffSpeed, -50 * kDt, 1e-5f) << "jumps to 0, then falls at once";
    std::vector<float> trace;
    while (engine->IsSequenceRunning("IAddSpeedDown") && trace.size() < 200) {
        Frames(1);
        trace.push_back(engine->debuffSpeed);
    }
    const float low = *std::min_element(trace.begin(), trace.end());
    EXPECT_LE(low, -8.0f);
    // The fall may overshoot -8 by less than one step.
    EXPECT_GT(low, -8.0f - 50 * kDt);
    EXPECT_NEAR(trace[0] - trace[1], 50 * kDt, 1e-4f);
    // 8 at 50 a second takes about 10 frames, so sample 0 is in the fall and samples 29 and 30 are
    // in the recovery.
    EXPECT_NEAR(trace[30] - trace[29], 10 * kDt, 1e-4f);
    for (float d : trace) EXPECT_LE(d, 0.0f);
    EXPECT_EQ(engine->debuffSpeed, 0);
    EXPECT_EQ(engine->GetCurrentSpeed(), 20);
}

TEST_F(HumanEngine, AHoldKeepsTheRiderStillWhateverTheBoostAndItsReleaseClearsThePenalty) {
    engine->StartRun(20);
    Frames(40);
    engine->StayPut(true);
    // A boost as large as the base speed would double the pace if the hold did not cancel it as
    // well.
    engine->AddSpeedUp(20);
    Frames(1);
    const float z = Z();
    Frames(30);
    EXPECT_FLOAT_EQ(Z(), z);
    EXPECT_FLOAT_EQ(engine->GetCurrentSpeed(), 0);
    engine->StayPut(false);
    EXPECT_EQ(engine->debuffSpeed, 0);
    Frames(1);
    EXPECT_GT(Z(), z);
}

TEST_F(HumanEngine, InvincibilityReplacesBoostsAndPenaltiesWithAFlatBoost) {
    engine->StartRun(20);
    engine->AddSpeedUp(12);
    engine->AddSpeedDown(-8);
    Frames(3);
    engine->Invincible(true, 12);
    EXPECT_FALSE(engine->IsSequenceRunning("IAddSpeedUp"));
    EXPECT_FALSE(engine->IsSequenceRunning("IAddSpeedDown"));
    // A normal boost of 12 would have started to decay within a second; the flat one still stands
    // at 12 after it.
    Frames(60);
    EXPECT_EQ(engine->buffSpeed, 12);
    EXPECT_EQ(engine->debuffSpeed, 0);
    engine->Invincible(false, 12);
    EXPECT_EQ(engine->buffSpeed, 0);
}

TEST_F(HumanEngine, FlyLaunchesOnceASecondAndTheLockOutlivesCancelledSequences) {
    engine->StartRun(20);
    Frames(40);
    engine->AddBuffFly(40, 16);
    EXPECT_TRUE(engine->InFly);
    EXPECT_TRUE(engine->IsSequenceRunning("IAddSpeedUp"));
    EXPECT_EQ(Plays("speedup"), 1u) << "16 is a strong boost";
    // Cancels the boost that came with the launch, but the lock has to go on counting by other
    // means.
    engine->StopAllSequences();
    Run(0.5f);
    engine->AddBuffFly(600, 16);
    EXPECT_FALSE(engine->IsSequenceRunning("IAddSpeedUp")) << "locked: ignored";
    // 0.95 s after the launch the lock still holds; 0.1 s later it is gone.
    Run(0.45f);
    EXPECT_TRUE(engine->InFly);
    Run(0.1f);
    EXPECT_FALSE(engine->InFly) << "released 1 s after the launch";
    engine->AddBuffFly(600, 16);
    EXPECT_TRUE(engine->InFly);
}

TEST_F(HumanEngine, FlyPushesTheBodyUpWithTheHumanForceWhateverIsAsked) {
    auto physics = std::make_shared<PhysicsWorld>();
    // Without gravity the upward speed comes from the launch force alone.
    physics->SetGravity({0, 0, 0});
    rt.AddSystem(physics);
    auto* body = engine->GetGameObject().AddComponent<Rigidbody>();
    engine->GetGameObject().AddComponent<BoxCollider>();
    engine->m_Rigidbody = body;
    Frames(1);
    // Asks for 40 but the engine applies 600: 600 x 0.02 / 1 = 12, where 40 would give only 0.8.
    engine->AddBuffFly(40, 16);
    // A single 1/60 s frame is shorter than a 0.02 s physics step, so two frames are needed to be
    // sure of one.
    Frames(2);
    // 600 N over one 0.02 s step on 1 kg.
    EXPECT_NEAR(body->Velocity().y, 12.0f, 0.05f);
}

TEST_F(HumanEngine, WindDownTakesTwoSecondsThenShutsOffAFifthLater) {
    GameObject* wheel = GameObject::Create("Wheel", &engine->GetTransform());
    auto* spinner = wheel->AddComponent<game::WheelRotateSelf>();
    engine->StartRun(20);
    engine->AddSpeedDown(-4);
    Frames(60);
    // The penalty of 4 lasts 0.08 + 0.4 = 0.48 s and is over after 60 frames, so the wheel turns
    // at -20 times the plain speed of 20.
    EXPECT_FLOAT_EQ(spinner->angle, -20 * 20);
    engine->AddSpeedUp(10);
    Frames(1);

    engine->StopRun();
    EXPECT_EQ(engine->buffSpeed, 0) << "the boost goes at once";
    EXPECT_FALSE(engine->IsSequenceRunning("IAddSpeedUp"));
    Run(1.0f);
    EXPECT_NEAR(engine->CurrentSpeed, 10, 0.5f) << "down 10 per second";
    Run(1.1f);
    EXPECT_EQ(engine->CurrentSpeed, 0);
    EXPECT_TRUE(engine->isRunning) << "still on at 2.1 s";
    // The base speed reaches 0 after 2 s and the engine goes off 0.2 s later, between the checks
    // at 2.1 and 2.25 s.
    Run(0.15f);
    EXPECT_FALSE(engine->isRunning) << "off by 2.25 s";
    EXPECT_EQ(engine->GetCurrentSpeed(), 0);
    EXPECT_EQ(spinner->angle, 0);
    const float z = Z();
    Frames(10);
    EXPECT_EQ(Z(), z);
}

TEST_F(HumanEngine, ExhaustFlameShowsOnlyWellAbovePowerAndWheelsFollowANewMotorbike) {
    GameObject* fire = GameObject::Create("MotoFire", &engine->GetTransform());
    fire->SetActive(false);
    engine->MotoFire = fire;
    GameObject* first = GameObject::Create("Wheel", &engine->GetTransform());
    auto* old = first->AddComponent<game::WheelRotateSelf>();
    engine->StartRun(20);
    Frames(40);
    // The flame needs more than 1.3 x 20 = 26. Invincibility serves here because its boost is
    // flat, which puts the speed at exactly 27 and then 26.
    engine->Invincible(true, 7); // 27 > 26
    Frames(1);
    EXPECT_TRUE(fire->ActiveSelf());
    engine->Invincible(true, 6); // exactly 1.3 x power: off
    Frames(1);
    EXPECT_FALSE(fire->ActiveSelf());

    EXPECT_FLOAT_EQ(old->angle, -20 * 26);
    // The engine holds on to the wheels it found earlier, so the new one stays still until
    // UpdateEquips makes it look again.
    Destroy(first);
    auto* fresh = GameObject::Create("Wheel", &engine->GetTransform())->AddComponent<game::WheelRotateSelf>();
    Frames(1);
    EXPECT_EQ(fresh->angle, 0) << "not found until the motorbike is rebuilt";
    engine->UpdateEquips();
    Frames(1);
    EXPECT_FLOAT_EQ(fresh->angle, -20 * 26);
}

TEST_F(HumanEngine, TravelMatchesSpeedTimesTimeThroughTheBody) {
    // 60 frames a second against 50 physics steps: frames without a step must not lose their travel.
    auto physics = std::make_shared<PhysicsWorld>();
    physics->SetGravity({0, 0, 0});
    rt.AddSystem(physics);
    auto* body = engine->GetGameObject().AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    engine->GetGameObject().AddComponent<BoxCollider>();
    engine->m_Rigidbody = body;
    engine->StartRun(20);
    engine->CurrentSpeed = 20;
    // Cancels the ramp begun by StartRun, so the speed is a constant 20 over the measured time.
    engine->StopAllSequences();
    Frames(1);
    const float start = Z();
    Run(3.0f);
    // Three seconds at 20 make 60. The tolerance is the travel of one physics step, 0.4, plus a
    // little for rounding, since the run may end between two steps.
    EXPECT_NEAR(Z() - start, 60.0f, 20 * 0.02f + 0.01f);
}

} // namespace
