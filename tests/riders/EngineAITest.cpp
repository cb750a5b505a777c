/*
 * A computer rider's engine does not drive the rider itself: it turns a pivot by the difference
 * between its own speed and the human's. The tests first check the catch-up bonus as a plain
 * function of two positions, then run the engine beside an idle human that reports a fixed speed.
 * Speed, bonus, boost and penalty add up to the current speed, which in turn sets the pivot's
 * angle within a window of 22.5 to 77.5 degrees. Holding, stopping and resetting are then checked
 * for what they cancel and what they leave running.
 */
#include <gtest/gtest.h>

#include "game/race/SceneControl.h"
#include "tests/race/RaceTestSupport.h"

using namespace race_test;
using game::EngineAI;
using game::GameCentral;

namespace {

// The bonus is the gap times a multiplier of (400 - human z) / 400, kept between 0 and 0.3. It
// depends on how far the human has come, not the rider.
TEST(EngineAICatchUp, BonusGrowsWithTheGapAndFadesOverTheLastStretch) {
    struct Case {
        float riderZ, humanZ, bonus;
    };
    // At z = 280 the multiplier is 120 / 400 = 0.3, just where the limit stops mattering. At 390 a
    // gap of 30 gives 30 x 0.025 = 0.75.
    const Case cases[] = {
        {70, 100, 9},       // 30 behind, multiplier limited to 0.3
        {250, 280, 9},      // still 0.3 at z = 280
        {360, 390, 0.75f},  // (400 - 390) / 400 = 0.025
        {110, 100, 0},      // ahead: nothing
        {100, 100, 0},      // level: nothing
        {380, 400, 0},      // at the finish distance the multiplier is 0
        {400, 420, 0},      // beyond it, never negative
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(EngineAI::CatchUpBonus(c.riderZ, c.humanZ), c.bonus) << c.riderZ << " vs " << c.humanZ;
}

// Sets up a human at z = 100 and a rider with a pivot of its own. The rider stands at 110, so a
// test that wants the bonus has to move it behind the human first.
class AIEngine : public RaceScene {
protected:
    void SetUp() override {
        RaceScene::SetUp();
        human = MakeHuman(100);
        human->CurrentSpeed = 20; // idle: it reports 20 without moving
        pivot = GameObject::Create("Pivot");
        pivot->GetTransform().SetLocalEulerAngles({45, 0, 0});
        GameObject* rider = GameObject::Create("AI");
        rider->GetTransform().SetPosition({0, 0, 110}); // ahead: no bonus
        engine = rider->AddComponent<EngineAI>();
        engine->TransformCenter = pivot;
    }
    float PivotAngle() const { return pivot->GetTransform().LocalEulerAngles().x; }
    // Switches the engine on, then cancels the ramp that StartRun began before setting the speed;
    // otherwise the ramp would go on changing it.
    void Cruise(float speed) {
        engine->StartRun(speed);
        engine->StopAllSequences();
        engine->CurrentSpeed = speed;
    }
    game::EnginePower* human = nullptr;
    GameObject* pivot = nullptr;
    EngineAI* engine = nullptr;
};

TEST_F(AIEngine, PivotTurnsByTheSpeedDifferenceWithinItsWindowUnderTheHuman) {
    struct Case {
        float speed, seconds, angle;
    };
    // 10 units a second are 10 / 2.2222 = 4.5 degrees. Unlimited, 30 for 10 s would reach 90
    // degrees and 5 for 10 s would reach -22.5, so both run into the ends of the window.
    const Case cases[] = {
        {30, 1, 49.5f},   // 10 faster: 4.5 degrees a second ahead
        {10, 2, 36.0f},   // 10 slower: 4.5 degrees a second back
        {30, 10, 77.5f},  // stops at the front of the window
        {5, 10, 22.5f},   // and at its back
        {20, 3, 45.0f},   // level with the human: still
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        pivot->GetTransform().SetLocalEulerAngles({45, 0, 0});
        Cruise(c.speed);
        Run(c.seconds);
        EXPECT_NEAR(PivotAngle(), c.angle, 0.05f);
        // The pivot also has to stay below the human, at its z of 100, however far it turns.
        const Vector3 at = pivot->GetTransform().Position();
        EXPECT_NEAR(at.y, -game::SceneControl::LANDRADIUS, 1e-3f);
        EXPECT_FLOAT_EQ(at.z, 100);
        EXPECT_FLOAT_EQ(engine->speedAdjust, c.speed - 20);
    }
}

TEST_F(AIEngine, TrailingRiderGetsTheBonusInItsSpeedAndTheHoldCancelsAllOfIt) {
    engine->GetTransform().SetPosition({0, 0, 70});
    Cruise(20);
    // The bonus is worked out during a frame, so one has to pass after the move: 30 behind x 0.3 =
    // 9, on top of 20.
    Frames(1);
    EXPECT_FLOAT_EQ(engine->AISpeedRemedy, 9);
    EXPECT_FLOAT_EQ(engine->GetCurrentSpeed(), 29);

    engine->StayPut(true);
    EXPECT_FLOAT_EQ(engine->stayputAngle, PivotAngle());
    // A boost picked up during the hold must not set the rider moving.
    engine->AddSpeedUp(10);
    Frames(10);
    EXPECT_FLOAT_EQ(engine->GetCurrentSpeed(), 0) << "held still, boost and bonus included";
    const float angle = PivotAngle();
    Run(1);
    // Held at 0 against the human's 20, the pivot turns back 20 / 2.2222 = 9 degrees in the
    // second.
    EXPECT_NEAR(PivotAngle(), angle - 20 / 2.2222f, 0.05f) << "the human rides on: the rider drops back";
    engine->StayPut(false);
    EXPECT_EQ(engine->debuffSpeed, 0);
}

TEST_F(AIEngine, StartRunKeepsARunningPenaltyAndWindDownLetsItFinish) {
    engine->AddSpeedDown(-30); // 0.6 s down, 3 s back up
    Frames(2);
    engine->StartRun(20);
    EXPECT_LT(engine->debuffSpeed, 0) << "debuffSpeed is untouched by StartRun";
    EXPECT_FALSE(engine->IsSequenceRunning("IAddSpeedDown")) << "but its sequence went with the others";

    // Starts the penalty over: 3.6 s in all, of which 0.7 s pass before the stop. When the engine
    // goes off about 2 s later, some 0.8 s of it are left.
    engine->AddSpeedDown(-30);
    Run(0.7f);
    engine->AddSpeedUp(10);
    engine->StopRun();
    // The two runs bracket the shut-off: still on 1.95 s after the stop, off at 2.05 s.
    Run(1.95f);
    EXPECT_TRUE(engine->isRunning);
    Run(0.1f);
    EXPECT_FALSE(engine->isRunning) << "off 2 s after the stop";
    EXPECT_EQ(engine->CurrentSpeed, 0);
    EXPECT_EQ(engine->buffSpeed, 0);
    EXPECT_FALSE(engine->IsSequenceRunning("IAddSpeedUp"));
    EXPECT_TRUE(engine->IsSequenceRunning("IAddSpeedDown")) << "a penalty is left to finish";
    // The penalty is still changing debuffSpeed at this point, yet the pivot must not turn.
    const float angle = PivotAngle();
    Frames(5);
    EXPECT_EQ(PivotAngle(), angle) << "an idle engine leaves its pivot alone";
}

TEST_F(AIEngine, PreparationResetsToAStandstill) {
    // 30 behind the human, so the bonus is in play along with the boost and the flight that the
    // reset has to clear.
    engine->GetTransform().SetPosition({0, 0, 70});
    Cruise(20);
    engine->AddSpeedUp(10);
    engine->AddBuffFly(40, 10);
    Frames(5);
    engine->Preparation();
    EXPECT_FALSE(engine->isRunning);
    EXPECT_FALSE(engine->InFly);
    EXPECT_EQ(engine->GetCurrentSpeed(), 0) << "no speed and no leftover bonus on the grid";
    // The rider still trails by 30, so a few more frames show that the bonus does not come back
    // while the engine is off.
    Frames(5);
    EXPECT_EQ(engine->GetCurrentSpeed(), 0);
}

} // namespace
