/*
 * Checks StartRotate's turns to a target angle and by an added amount, and the AngleMath smoothing
 * they are compared with. BTool starts a turn on an object; the test steps frames and reads the
 * Euler angles until `calls`, raised by the Counter() callback, shows the end. Angles are compared
 * through DeltaAngle where a turn may cross the 0/360 seam, since 360 and 0 are then the same
 * direction. The last two tests call AngleMath directly and need no scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/toolkit/AngleMath.h"
#include "game/toolkit/BTool.h"
#include "game/toolkit/StartRotate.h"
#include "tests/toolkit/ToolkitTestSupport.h"

using namespace engine;
using game::AngleMath;
using game::BTool;
using game::StartRotate;
using Method = game::StartRotate::Method;

namespace {

class StartRotateTurn : public toolkit_test::ToolkitScene {
protected:
    // Runs until the callback or `limit` frames; the frame count it took.
    int RunToEnd(int limit = 2000) {
        // `calls` has to be 0 on entry, or the first frame already counts as the end. Reaching the
        // limit gives -1, which callers have to tell from a frame count.
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (calls > 0) return i;
        }
        return -1;
    }
};

TEST_F(StartRotateTurn, ReachesEachTargetAlongTheShorterArcAndCallsBackOnce) {
    struct Case {
        const char* name;
        Vector3 from;
        Vector3 to;
        Method method;
        bool world;
        // The target as the component keeps it, wrapped into 0 to 360: -45 becomes 315 and -30
        // becomes 330.
        Vector3 stored;
    };
    const Case cases[] = {
        {"negative yaw, normal", {0, 0, 0}, {20, -45, 0}, Method::Normal, false, {20, 315, 0}},
        {"negative yaw, smooth", {0, 0, 0}, {20, -45, 0}, Method::Smooth, false, {20, 315, 0}},
        {"across zero, smooth, world", {0, 350, 0}, {0, 10, 0}, Method::Smooth, true, {0, 10, 0}},
        {"roll back, normal", {0, 0, 30}, {0, 0, -30}, Method::Normal, false, {0, 0, 330}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter belongs to the fixture, so without the reset the loop below would not run
        // for the second case.
        calls = 0;
        GameObject* o = Make(c.name);
        o->GetTransform().SetLocalEulerAngles(c.from);
        BTool::Rotate(o->GetTransform(), c.to, 2, c.world, c.method, Counter());
        EXPECT_EQ(o->GetComponent<StartRotate>()->ToAngle(), c.stored);
        float farthest = 0; // how far the yaw strayed from its start, along the shorter way round
        int frames = 0;
        while (calls == 0 && frames < 2000) {
            Frame();
            ++frames;
            const Vector3 a = c.world ? o->GetTransform().EulerAngles() : o->GetTransform().LocalEulerAngles();
            farthest = std::max(farthest, std::fabs(mathf::DeltaAngle(c.from.y, a.y)));
        }
        ASSERT_EQ(calls, 1);
        const Vector3 end = c.world ? o->GetTransform().EulerAngles() : o->GetTransform().LocalEulerAngles();
        EXPECT_NEAR(mathf::DeltaAngle(end.x, c.stored.x), 0, 1e-3);
        EXPECT_NEAR(mathf::DeltaAngle(end.y, c.stored.y), 0, 1e-3);
        EXPECT_NEAR(mathf::DeltaAngle(end.z, c.stored.z), 0, 1e-3);
        // From 350 to 10 the yaw may stray 20 degrees at most, and from 0 to 315 only 45. In the
        // roll case the allowed yaw is 0 plus the tolerance, so it has to stand still.
        EXPECT_LE(farthest, std::fabs(mathf::DeltaAngle(c.from.y, c.stored.y)) + 1e-3) << "never the long way";
        EXPECT_FALSE(o->GetComponent<StartRotate>()->Enabled());
        Frames(5);
        EXPECT_EQ(calls, 1);
    }
}

// The race camera's start turn ends on yaw 0 coming up from 225: the callback is
// due in the first frame within 0.5 of the target, not once the angle has crept onto 360.
TEST_F(StartRotateTurn, ArrivalAcrossTheSeamCountsTheShorterWayRound) {
    GameObject* o = Make("camera");
    o->GetTransform().SetLocalEulerAngles({20, 225, 0});
    BTool::Rotate(o->GetTransform(), {30, 0, 0}, 2, false, Method::Smooth, Counter());
    Vector3 before{};
    int frames = 0;
    while (calls == 0 && frames < 600) {
        // Taken before each frame, so after the loop it holds the angles that the final frame
        // started from.
        before = o->GetTransform().LocalEulerAngles();
        Frame();
        ++frames;
    }
    ASSERT_EQ(calls, 1);
    const Vector3 gap{mathf::DeltaAngle(before.x, 30), mathf::DeltaAngle(before.y, 0), 0};
    // The turn must not have been within 0.5 of the target before its last frame, or the callback
    // came late. The gap is the combined length over pitch and yaw, not a limit per axis.
    EXPECT_GE(gap.Length(), 0.5f);
    EXPECT_LT(frames, 120); // about 1.3 s of damping, far from the float creep of 3 s and more
    EXPECT_EQ(o->GetTransform().LocalEulerAngles(), (Vector3{30, 0, 0}));
}

TEST_F(StartRotateTurn, NormalTurnsByTimeTimesFrameTimesFourOfTheRemainingArc) {
    GameObject* o = Make("Box");
    BTool::Rotate(o->GetTransform(), {0, 0, 80}, 3, false, Method::Normal);
    Frame();
    // 3 / 60 * 4 = 0.2 of the remaining arc, so the first frame turns 16 of the 80 degrees.
    EXPECT_FLOAT_EQ(o->GetTransform().LocalEulerAngles().z, 80 * (3 * toolkit_test::kFrame * 4));
    // A rate that would pass the target is clamped to landing on it.
    BTool::Rotate(o->GetTransform(), {0, 0, 40}, 100, false, Method::Normal, Counter());
    Frame();
    EXPECT_FLOAT_EQ(o->GetTransform().LocalEulerAngles().z, 40);
    EXPECT_EQ(calls, 1);
}

TEST_F(StartRotateTurn, SmoothingTimeIsTimeTimesFrameTimeTimesTen) {
    struct Case {
        float dt;
        float smoothTime;
    };
    // 3 * (1 / 60) * 10 = 0.5 s, and 3 * (1 / 30) * 10 = 1 s: the smoothing time grows with the
    // frame length.
    for (const Case& c : {Case{1.0f / 60, 0.5f}, Case{1.0f / 30, 1.0f}}) {
        SCOPED_TRACE(c.smoothTime);
        GameObject* o = Make("Box");
        BTool::Rotate(o->GetTransform(), {0, 90, 0}, 3, false);
        // The reference curve keeps its velocity and angle across the steps, just as the component
        // does; resetting either inside the loop would break the comparison.
        float velocity = 0;
        float expected = 0;
        for (int i = 0; i < 10; ++i) {
            Frame(c.dt);
            expected = AngleMath::SmoothDampAngle(expected, 90, velocity, c.smoothTime,
                                                  std::numeric_limits<float>::infinity(), c.dt);
            // 90 minus nearly 90 loses digits; 1e-3 still tells 0.5 s from 0.45 s.
            EXPECT_NEAR(o->GetTransform().LocalEulerAngles().y, expected, 1e-3);
        }
        Destroy(o);
        Frame();
    }
}

TEST_F(StartRotateTurn, ASecondRotateKeepsTheVelocitiesAndDropsTheFirstCallback) {
    GameObject* o = Make("Camera");
    int first = 0;
    BTool::Rotate(o->GetTransform(), {0, 90, 0}, 3, false, [&] { ++first; });
    Frames(5);
    auto* rotate = o->GetComponent<StartRotate>();
    // Has to be positive, or keeping the velocity could not be told from starting again at zero.
    const float velocity = rotate->Velocities().y;
    ASSERT_GT(velocity, 0);
    const float before = o->GetTransform().LocalEulerAngles().y;
    BTool::Rotate(o->GetTransform(), {0, 120, 0}, 3, false, Counter());
    EXPECT_EQ(rotate->Velocities().y, velocity);
    Frame();
    const float step = o->GetTransform().LocalEulerAngles().y - before;
    // A turn restarted from standstill would cover much less in its first frame. Half of the old
    // speed leaves room for the damping.
    EXPECT_GT(step, velocity * toolkit_test::kFrame * 0.5f) << "no stop-and-restart jolt";
    ASSERT_GT(RunToEnd(), 0);
    // The second Rotate replaced the first callback, so only the new one may run when the turn
    // ends.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(calls, 1);
}

TEST_F(StartRotateTurn, AddAngleTurnsTheAskedAmountAtTheAskedSpeed) {
    struct Case {
        float amount;
        float dt;
        float perFrame;
    };
    // Speed 2 means 2 degrees per 1/60 s, so a frame of 1/30 s turns 4. The amount's sign sets the
    // direction.
    const Case cases[] = {{90, 1.0f / 60, 2}, {-90, 1.0f / 60, -2}, {45, 1.0f / 30, 4}, {5, 1.0f / 60, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        calls = 0;
        GameObject* o = Make("Wheel");
        o->GetTransform().SetLocalEulerAngles({10, 20, 30});
        BTool::AddAngle(o->GetTransform(), c.amount, 2, Counter());
        Frame(c.dt);
        EXPECT_NEAR(o->GetTransform().LocalEulerAngles().z, 30 + c.perFrame, 1e-4);
        // Starts at 1 because the frame checked above already ran.
        int frames = 1;
        while (calls == 0 && frames < 500) {
            Frame(c.dt);
            ++frames;
        }
        ASSERT_EQ(calls, 1);
        const Vector3 end = o->GetTransform().LocalEulerAngles();
        // The angle is read back unwrapped: adding -90 to 30 has to give -60, not 300.
        EXPECT_NEAR(end.z, 30 + c.amount, 1e-3) << "exactly the amount, the overshoot turned back";
        EXPECT_EQ(end.x, 10);
        EXPECT_EQ(end.y, 20);
        // An amount of 5 at 2 per frame takes 3 steps, to 6; the fourth frame turns back to 5 and
        // calls back. 45 at 4 per frame takes 12 steps and ends on frame 13.
        EXPECT_EQ(frames, static_cast<int>(std::ceil(std::fabs(c.amount / c.perFrame))) + 1)
            << "the frame after the last step ends it";
    }
}

TEST_F(StartRotateTurn, ClearingCanUpdateFreezesTheTurn) {
    GameObject* o = Make("Box");
    BTool::Rotate(o->GetTransform(), {0, 0, 90}, 1, false, Method::Normal, Counter());
    Frames(3);
    const float z = o->GetTransform().LocalEulerAngles().z;
    game::BBehaviour::canUpdate = false;
    Frames(30);
    EXPECT_EQ(o->GetTransform().LocalEulerAngles().z, z);
    game::BBehaviour::canUpdate = true;
    // One frame after the switch is set again the turn goes on from where it stood, without being
    // started anew.
    Frame();
    EXPECT_GT(o->GetTransform().LocalEulerAngles().z, z);
}

TEST(StartRotateSmoothing, SettlesOnTheTargetWithoutOvershootAlongTheShorterArc) {
    struct Case {
        float from, to, settled;
    };
    // SmoothDampAngle does not wrap its result: 350 to 10 settles on 370, and 10 to 350 on -10. A
    // target of 720 is two whole turns from 0, so nothing moves.
    for (const Case& c : {Case{0, 90, 90}, Case{350, 10, 370}, Case{10, 350, -10}, Case{0, 720, 0}}) {
        SCOPED_TRACE(c.to);
        float v = 0, a = c.from;
        // Multiplying by the direction lets the same two checks serve rising and falling turns.
        // For the case that stays put it is 0, which leaves the final comparison to decide.
        const float dir = c.settled > c.from ? 1.0f : c.settled < c.from ? -1.0f : 0.0f;
        for (int i = 0; i < 600; ++i) {
            const float next = AngleMath::SmoothDampAngle(a, c.to, v, 0.3f, std::numeric_limits<float>::infinity(),
                                                          1.0f / 60);
            EXPECT_GE((next - a) * dir, 0) << "moves one way only";
            EXPECT_LE((next - c.settled) * dir, 1e-4) << "never past the target";
            a = next;
        }
        EXPECT_NEAR(a, c.settled, 1e-3);
    }
}

TEST(StartRotateSmoothing, APausedClockMovesNothingAndMaxSpeedCaps) {
    float v = 5;
    // With a time step of 0 the value stays at 3 and the velocity, passed by reference, keeps its
    // 5, so motion can resume after a pause.
    EXPECT_EQ(AngleMath::SmoothDamp(3, 10, v, 0.5f, 100, 0), 3);
    EXPECT_EQ(v, 5);
    v = 0;
    // A maximum speed of 10 over 0.1 s allows 1 unit at most, however far away the target is.
    const float a = AngleMath::SmoothDamp(0, 1000, v, 0.5f, 10, 0.1f);
    EXPECT_LE(a, 10 * 0.1f + 1e-4);
    EXPECT_GT(a, 0);
    // The result is not wrapped either: 350 plus half of the shorter arc of 20 is 360, not 0.
    EXPECT_FLOAT_EQ(AngleMath::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(AngleMath::LerpAngle(0, 90, 2), 90) << "clamped fraction";
}

} // namespace
