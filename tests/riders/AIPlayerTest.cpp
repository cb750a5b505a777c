// The computer riders: their grid, the behaviour machine, the road keeper, the
// ram rule and what props do to them.
#include <cmath>
#include <set>

#include "engine/core/Random.h"
#include "game/race/SceneControl.h"
#include "tests/riders/RiderTestSupport.h"

namespace rider_test {
namespace {

using game::AIBehavior;

// Works on one computer rider out of the five that the tests reach as ai[1] to ai[5]. Its place
// has two parts: the node's local x is the lane, and the angle of the pivot above it in the
// hierarchy carries it along the road.
class ComputerRider : public RiderTest {
protected:
    AIPlayer* rider = nullptr;

    void SetUp() override {
        RiderTest::SetUp();
        BuildRiders();
        rider = ai[2];
    }
    float X() const { return NodeOf(rider).LocalPosition().x; }
    // Replaces only the sideways part, so a test can change lanes without disturbing height or
    // distance.
    void SetX(float x) {
        Vector3 p = NodeOf(rider).LocalPosition();
        NodeOf(rider).SetLocalPosition({x, p.y, p.z});
    }
};

TEST_F(ComputerRider, GridPutsEachRiderInItsLaneLevelWithTheHuman) {
    StartRace();
    // Three seconds of riding and a changed behaviour leave state behind that the restart has to
    // clear; on a fresh scene the checks below could pass without any reset.
    Run(3);
    rider->m_AIBehavior = AIBehavior::random;
    GameCentral::Restart();
    for (int i = 1; i <= 5; ++i) {
        AIPlayer* r = ai[static_cast<size_t>(i)];
        EXPECT_EQ(NodeOf(r).LocalPosition(), Vector3(static_cast<float>(r->xPoint), 0, 0)) << i;
        EXPECT_FLOAT_EQ(PivotOf(r).LocalEulerAngles().x, 45) << i;
        // The pivot sits a whole LANDRADIUS below the road while the rider's world height is still
        // 0: the rider is carried on the rim of a drum turning about the pivot.
        EXPECT_FLOAT_EQ(PivotOf(r).LocalPosition().y, -game::SceneControl::LANDRADIUS) << i;
        EXPECT_NEAR(NodeOf(r).Position().z, NodeOf(human).Position().z, 1e-3f) << i;
        EXPECT_NEAR(NodeOf(r).Position().y, 0, 1e-3f) << i;
        EXPECT_FLOAT_EQ(r->Roll(), game::Player::GridRoll) << i;
        EXPECT_FALSE(r->m_Engine.Get()->isRunning) << i;
    }
    EXPECT_EQ(rider->m_AIBehavior, AIBehavior::rigid);
    // The first straight ride lasts 10 s, longer than the later ones. A randomTarget of -100 means
    // that no lane has been chosen yet.
    EXPECT_FLOAT_EQ(rider->maxTime, 10);
    EXPECT_FLOAT_EQ(rider->randomTarget, -100);
}

TEST_F(ComputerRider, RidesStraightForTenSecondsThenAlternatesBetweenStraightAndSliding) {
    engine::Random::Seed(3);
    StartRace();
    const float lane = X();
    // Stops just short of the 10 s; the 0.2 s that follow carry the rider past the first change of
    // behaviour.
    Run(9.9f);
    EXPECT_EQ(rider->m_AIBehavior, AIBehavior::rigid);
    EXPECT_FLOAT_EQ(X(), lane);
    Run(0.2f);
    bool slid = false, straight = false;
    // 1800 frames are 30 s. With at most 2 s for a behaviour that is room for some fifteen draws,
    // enough to see both kinds under this seed.
    for (int frame = 0; frame < 60 * 30; ++frame) {
        Frames(1);
        EXPECT_TRUE(rider->m_AIBehavior == AIBehavior::rigid || rider->m_AIBehavior == AIBehavior::random);
        // A straight ride takes 2 s, and a slide at most 1 s: the road is 8 units wide and is
        // crossed at 8 a second.
        EXPECT_LE(rider->maxTime, 2.0f);
        EXPECT_LE(std::fabs(X()), 4.0f + 1e-4f);
        slid |= rider->m_AIBehavior == AIBehavior::random;
        straight |= rider->m_AIBehavior == AIBehavior::rigid;
    }
    EXPECT_TRUE(slid);
    EXPECT_TRUE(straight);
}

TEST_F(ComputerRider, ASlideChoosesItsLaneOnceAndTakesAsLongAsItNeedsAtEightUnitsASecond) {
    StartRace();
    SetX(-1);
    rider->m_AIBehavior = AIBehavior::random;
    rider->sustainTime = 0;
    // The -100 mark makes the next step draw a lane and set maxTime to suit it.
    rider->randomTarget = -100;
    rider->BehaviourStep(kDt);
    const float target = rider->randomTarget;
    // The target is a distance, not a position: starting at -1 it may run from -3 to 5, which
    // keeps the lane within -4 to 4.
    EXPECT_GE(target - 1, -4.0f - 1e-5f); // the lane is the target plus where the slide began
    EXPECT_LE(target - 1, 4.0f + 1e-5f);
    // The sign gives the direction and the size gives the time, so -3 would take 0.375 s.
    EXPECT_FLOAT_EQ(rider->maxTime, std::fabs(target / 8));
    rider->BehaviourStep(kDt);
    EXPECT_FLOAT_EQ(rider->randomTarget, target); // not chosen again

    // Drawn 3 from x = -1: 4 to cover in half a second.
    SetX(-1);
    rider->sustainTime = 0;
    rider->randomTarget = 4;
    rider->maxTime = 0.5f;
    // Thirty steps of 1/60 s at 8 units a second cover the 4 units exactly as the time runs out.
    for (int i = 0; i < 30; ++i) rider->BehaviourStep(kDt);
    EXPECT_NEAR(X(), 3, 1e-3f);
    // Half a second is up: the next behaviour, for 2 s.
    EXPECT_LT(rider->sustainTime, 2 * kDt);
    EXPECT_FLOAT_EQ(rider->maxTime, 2);
    EXPECT_FLOAT_EQ(rider->randomTarget, -100);

    SetX(1);
    rider->m_AIBehavior = AIBehavior::random;
    // Zero is a real distance, unlike -100, so no new lane is drawn and the rider stays where it
    // is.
    rider->randomTarget = 0;
    rider->maxTime = 1;
    rider->BehaviourStep(kDt);
    EXPECT_FLOAT_EQ(X(), 1); // nothing to cover: no step
}

TEST_F(ComputerRider, EludeRidesStraightForSevenSeconds) {
    StartRace();
    rider->m_AIBehavior = AIBehavior::elude;
    // Starts from the usual 2 s to show that the first step itself raises the limit to 7.
    rider->maxTime = 2;
    rider->sustainTime = 0;
    const float lane = X();
    rider->BehaviourStep(kDt);
    EXPECT_FLOAT_EQ(rider->maxTime, 7);
    // 410 steps after the first one make 6.85 s, still short of the 7 s at which another behaviour
    // would be drawn.
    for (int i = 0; i < 60 * 7 - 10; ++i) rider->BehaviourStep(kDt);
    EXPECT_EQ(rider->m_AIBehavior, AIBehavior::elude);
    EXPECT_FLOAT_EQ(X(), lane);
}

// Forces each behaviour to its end 200 times and collects what follows in a set, so both a missing
// successor and a forbidden one make the comparison fail.
TEST_F(ComputerRider, TheNextBehaviourComesFromTheTwoUsualOnesOrAfterEludeAndCruiseFromAllFour) {
    struct Case {
        AIBehavior ending;
        std::set<AIBehavior> drawn;
    };
    const Case cases[] = {
        {AIBehavior::rigid, {AIBehavior::rigid, AIBehavior::random}},
        {AIBehavior::random, {AIBehavior::rigid, AIBehavior::random}},
        {AIBehavior::elude, {AIBehavior::rigid, AIBehavior::random, AIBehavior::elude, AIBehavior::cruise}},
        {AIBehavior::cruise, {AIBehavior::rigid, AIBehavior::random, AIBehavior::elude, AIBehavior::cruise}},
    };
    engine::Random::Seed(11);
    StartRace();
    for (const Case& c : cases) {
        std::set<AIBehavior> drawn;
        for (int i = 0; i < 200; ++i) {
            rider->m_AIBehavior = c.ending;
            // Any value but -100 keeps an ending slide from drawing a lane first, which would give
            // it a new maxTime.
            rider->randomTarget = 0.5f;
            rider->maxTime = 8;
            // 8 s is past the limit set here and also past the 7 s that elude sets for itself, so
            // one step ends whichever behaviour is running.
            rider->sustainTime = 8;
            rider->BehaviourStep(kDt);
            EXPECT_FLOAT_EQ(rider->sustainTime, 0);
            EXPECT_FLOAT_EQ(rider->maxTime, 2);
            EXPECT_FLOAT_EQ(rider->randomTarget, -100);
            drawn.insert(rider->m_AIBehavior);
        }
        EXPECT_EQ(drawn, c.drawn) << static_cast<int>(c.ending);
    }
}

TEST_F(ComputerRider, RoadKeeperBringsThePushedRiderBackWithoutMovingItAlongTheRoad) {
    struct Case {
        const char* name;
        Vector3 local;
        Vector3 expected; // local position after one keeper step of 1/60 s
    };
    // Sideways the keeper clamps to 4 units in one step. Along the road it works off 2 units a
    // second, so 1 becomes 1 - 2/60 = 0.967, while an offset of 0.05 is left alone. Downwards 0.5
    // is lifted back to 0, but 0.1 is tolerated.
    const Case cases[] = {
        {"beyond the right edge", {5, 0, 0}, {4, 0, 0}},
        {"beyond the left edge", {-4.5f, 0, 0}, {-4, 0, 0}},
        {"pushed along the road", {0, 0, 1}, {0, 0, 1 - 2 * kDt}},
        {"slightly pushed along", {0, 0, 0.05f}, {0, 0, 0.05f}},
        {"sunk into the road", {0, -0.5f, 0}, {0, 0, 0}},
        {"a little low", {0, -0.1f, 0}, {0, -0.1f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set afresh for each case, because the push along the road turns the pivot.
        PivotOf(rider).SetLocalEulerAngles({45, 0, 0});
        NodeOf(rider).SetLocalPosition(c.local);
        const Vector3 before = NodeOf(rider).Position();
        rider->RoadKeeper(kDt);
        const Vector3 after = NodeOf(rider).LocalPosition();
        EXPECT_NEAR(after.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(after.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(after.z, c.expected.z, 1e-4f);
        // True only for the case pushed by 1. Its local z loses 2/60 = 0.033 units, and at 2.2222
        // units a degree the pivot turns 0.015 degrees forward to make up for them.
        if (c.local.z != c.expected.z) {
            // The pivot takes over the offset: the same place on the road, give or take the drum's curve.
            EXPECT_NEAR(PivotOf(rider).LocalEulerAngles().x, 45 + 2 * kDt / 2.2222f, 1e-4f);
            EXPECT_NEAR(NodeOf(rider).Position().z, before.z, 2e-3f);
        }
    }
}

TEST_F(ComputerRider, RoadKeeperKeepsThePivotInsideItsWindow) {
    // 77.5 degrees is the front end of the pivot's window. The offset of 3 would turn it further,
    // so the angle has to stay exactly on the limit.
    PivotOf(rider).SetLocalEulerAngles({77.5f, 0, 0});
    NodeOf(rider).SetLocalPosition({0, 0, 3});
    rider->RoadKeeper(kDt);
    EXPECT_FLOAT_EQ(PivotOf(rider).LocalEulerAngles().x, 77.5f);
}

// Feeds the collision reports in by hand, one a frame. Reports 1/60 s apart are well inside the
// 0.2 s after which a streak is forgotten.
TEST_F(ComputerRider, TheHumanRammingFromBehindSevenTimesInARowKnocksTheRiderBack) {
    StartRace();
    Run(0.6f);
    const float z = NodeOf(human).Position().z;
    // The rider is 1.5 ahead of the human and half a unit to its right, so the hit comes from
    // behind and pushes it right.
    NodeOf(rider).SetPosition({1, 0, z + 1.5f});
    NodeOf(human).SetPosition({0.5f, 0, z});
    const size_t pulses = Pulses();
    for (int i = 0; i < 6; ++i) {
        rider->CollisionStay(human);
        Frames(1);
    }
    EXPECT_EQ(rider->CollisionCount, 6);
    EXPECT_EQ(Pulses(), pulses + 6);
    // Six reports of 0.1 each: 1 + 0.6 = 1.6.
    EXPECT_NEAR(NodeOf(rider).Position().x, 1.6f, 1e-4f); // pushed away from the human, 0.1 a report
    // The first six only push and pulse; the speed penalty waits for the seventh.
    EXPECT_FLOAT_EQ(EngineOf(rider).debuffSpeed, 0);
    // Completes the streak: the count starts over, the effect appears and the penalty begins.
    rider->CollisionStay(human);
    EXPECT_EQ(rider->CollisionCount, 0);
    EXPECT_EQ(Pulses(), pulses + 8); // the seventh pulses twice
    EXPECT_EQ(EffectsOn(rider, "ColliderEffect"), 1);
    Run(0.4f);
    // A fall to -16 at 50 a second takes 0.32 s. The remaining 0.08 s recover 0.8 at 10 a second,
    // which gives about -15.2, inside the tolerance.
    EXPECT_NEAR(EngineOf(rider).debuffSpeed, -16, 1.0f);
}

TEST_F(ComputerRider, RamsWithAPauseOrFromTheSideDoNotCount) {
    StartRace();
    Run(0.6f);
    const float z = NodeOf(human).Position().z;
    NodeOf(rider).SetPosition({-1, 0, z + 1.5f});
    NodeOf(human).SetPosition({0, 0, z});
    // Six reports are one short of a knock-back, so the next would complete the streak if the
    // pause did not break it.
    for (int i = 0; i < 6; ++i) rider->CollisionStay(human);
    Run(0.25f); // longer than 0.2 s without a report: the count is forgotten
    EXPECT_EQ(rider->CollisionCount, 0);
    rider->CollisionStay(human);
    EXPECT_EQ(rider->CollisionCount, 1);
    // The six earlier reports and this one pushed by 0.1 each: -1 - 0.7 = -1.7.
    EXPECT_NEAR(NodeOf(rider).Position().x, -1.7f, 1e-4f); // away from the human: left

    Run(0.25f);
    const size_t pulses = Pulses();
    NodeOf(rider).SetPosition({-1, 0, z - 0.5f}); // level or ahead of the rider: no ram
    // Eight reports would be more than enough for a knock-back if they counted.
    for (int i = 0; i < 8; ++i) rider->CollisionStay(human);
    EXPECT_EQ(rider->CollisionCount, 0);
    EXPECT_EQ(Pulses(), pulses);
    EXPECT_EQ(EffectsOn(rider, "ColliderEffect"), 0);
}

TEST_F(ComputerRider, PropsItTakesUseTheComputerRidersOwnStrengthsWithoutFeedback) {
    struct Case {
        // `after` is how long to wait before measuring, chosen to meet the boost or penalty near
        // its peak.
        BuffType type;
        bool invincible;
        float after;
        float buff, debuff;
    };
    // The penalty of -6 is 0.3 x 20; at 50 a second it is reached after 0.12 s, the wait given for
    // it.
    const Case cases[] = {
        {BuffType::Fly, false, 0.2f, 10, 0},     // 0.5 x 20
        {BuffType::SpeedUp, false, 0.2f, 10, 0}, // 0.5 x 20
        {BuffType::SpeedDown, false, 0.12f, 0, -6},
        {BuffType::SpeedDown, true, 0.12f, 6, 0}, // invincible: the flat 0.3 x 20 only
    };
    StartRace();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << game::BuffTypeName(c.type) << (c.invincible ? " invincible" : ""));
        // Resets the engine and starts it again, so that a boost or penalty from the previous case
        // does not add to this one.
        EngineOf(rider).Preparation();
        EngineOf(rider).StartRun(20);
        Run(0.6f);
        if (c.invincible) rider->Invincible(true);
        // Both counts are taken just before the prop, so that only what it causes is compared.
        const size_t pulses = Pulses(), plays = audio->NullBackend()->Plays().size();
        rider->AddBuff(c.type);
        Run(c.after);
        EXPECT_NEAR(EngineOf(rider).buffSpeed, c.buff, 1.5f);
        EXPECT_NEAR(EngineOf(rider).debuffSpeed, c.debuff, 1.0f);
        EXPECT_EQ(Pulses(), pulses);
        EXPECT_EQ(audio->NullBackend()->Plays().size(), plays);
        rider->Invincible(false);
    }
}

TEST_F(ComputerRider, ARetardFromAComputerRiderCostsTheHumanFortyAndTheOthersEightyPercent) {
    StartRace();
    Run(0.6f);
    // Makes one rival immune, to show that the penalty passes over invincible riders.
    ai[4]->Invincible(true);
    rider->AddBuff(BuffType::Retard);
    Run(0.5f); // past the fall at 50 a second, recovering at 10
    // 40 percent of 20 is 8, reached after 0.16 s; the other 0.34 s recover 3.4, leaving about
    // -4.6. The rivals lose 16, reached after 0.32 s, and recover 1.8 to about -14.2.
    EXPECT_NEAR(HumanEngine().debuffSpeed, -8 + 0.5f * 10 - 0.16f * 10, 1.2f);
    for (int i : {1, 3, 5}) EXPECT_NEAR(EngineOf(ai[static_cast<size_t>(i)]).debuffSpeed, -16 + 0.18f * 10, 1.2f) << i;
    EXPECT_FLOAT_EQ(EngineOf(ai[4]).debuffSpeed, 0);
    // The rider that used the prop is not slowed by it.
    EXPECT_FLOAT_EQ(EngineOf(rider).debuffSpeed, 0);
}

TEST_F(ComputerRider, ABubbleHoldsTheRiderForThreeSecondsAndResumesWithStraightRiding) {
    StartRace();
    // Puts the rider in the middle of a slide, so that the return to straight riding with a fresh
    // 2 s is visible.
    rider->m_AIBehavior = AIBehavior::random;
    rider->sustainTime = 1.5f;
    rider->AddDebuff(BuffType::Bubble);
    EXPECT_TRUE(EngineOf(rider).stayput);
    EXPECT_EQ(rider->m_AIBehavior, AIBehavior::rigid);
    EXPECT_FLOAT_EQ(rider->maxTime, 2);
    EXPECT_FLOAT_EQ(rider->sustainTime, 0);
    EXPECT_EQ(EffectsOn(rider, "BubbleEffect"), 1);
    rider->AddDebuff(BuffType::Bubble); // a second bubble shows one bubble, not two
    EXPECT_EQ(EffectsOn(rider, "BubbleEffect"), 1);
    Run(0.6f);
    // The bubble lifts the motorbike's mesh, not the rider's node, and the lift of 1.5 is complete
    // by now.
    EXPECT_NEAR(rider->MototbikeMesh.Get()->GetTransform().LocalPosition().y, 1.5f, 1e-4f);
    // 3.1 s after the bubbles, just past the hold of 3 s. The mesh then needs its own time to come
    // down, hence the further run below.
    Run(2.5f);
    EXPECT_FALSE(EngineOf(rider).stayput);
    EXPECT_EQ(EffectsOn(rider, "BubbleEffect"), 0);
    Run(0.6f);
    EXPECT_NEAR(rider->MototbikeMesh.Get()->GetTransform().LocalPosition().y, 0, 1e-4f);
}

TEST_F(ComputerRider, InvincibilityRestartsWithEachPickUpAndShowsOneEffect) {
    StartRace();
    Run(0.6f);
    rider->AddBuff(BuffType::Invincible);
    EXPECT_TRUE(rider->invincible);
    // 0.3 x 20 = 6, applied at once rather than built up.
    EXPECT_FLOAT_EQ(EngineOf(rider).buffSpeed, 6);
    Run(1);
    rider->AddBuff(BuffType::Invincible);
    Frames(1);
    EXPECT_EQ(EffectsOn(rider, "InvincibleEffect"), 1);
    // Only about 1.5 s after the second pick-up. Were the first timer still counting, it would
    // have ended the protection at 2 s.
    Run(1.5f); // 2.5 s after the first pick-up
    EXPECT_TRUE(rider->invincible);
    // Both kinds of debuff, the slowing and the holding one, have to be ignored while the
    // protection lasts.
    rider->AddDebuff(BuffType::Retard);
    rider->AddDebuff(BuffType::Bubble);
    EXPECT_FLOAT_EQ(EngineOf(rider).debuffSpeed, 0);
    EXPECT_FALSE(EngineOf(rider).stayput);
    Run(0.6f); // 2 s after the second
    EXPECT_FALSE(rider->invincible);
    EXPECT_EQ(EffectsOn(rider, "InvincibleEffect"), 0);
    EXPECT_FLOAT_EQ(EngineOf(rider).buffSpeed, 0);
}

} // namespace
} // namespace rider_test
