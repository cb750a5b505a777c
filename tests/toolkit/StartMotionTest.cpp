/*
 * Steps the toolkit's throws, shakes, swings and delayed destruction frame by frame and checks
 * their path, duration and callback. A BTool call puts the motion component on an object; the test
 * then advances time with Frame or Frames, 1/60 s at a time, and reads the transform. Counter()
 * supplies a callback that raises `calls`, which shows when a motion ended and that it reported
 * this once. BBehaviour::canUpdate is a static switch that freezes the procedural motions, so the
 * test that clears it sets it again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Component.h"
#include "game/toolkit/BTool.h"
#include "game/toolkit/DestroyForTime.h"
#include "game/toolkit/StartParabola.h"
#include "game/toolkit/StartShake.h"
#include "game/toolkit/StartSwing.h"
#include "tests/toolkit/ToolkitTestSupport.h"

using namespace engine;
using game::BTool;

namespace {

// These fixtures add nothing to ToolkitScene. TEST_F takes the suite name from the fixture class,
// so a type per motion gives each its own suite.
class StartParabolaThrow : public toolkit_test::ToolkitScene {};
class StartShakeJitter : public toolkit_test::ToolkitScene {};
class StartSwingRock : public toolkit_test::ToolkitScene {};
class BBehaviourSwitch : public toolkit_test::ToolkitScene {};
class DestroyForTimeDelay : public toolkit_test::ToolkitScene {};

TEST_F(StartParabolaThrow, ArcsOverTheApexAndEndsExactlyOnALowerTarget) {
    GameObject* o = Make("Ball", {0, 5, 1});
    // With a height of 2 the apex lies at 5 + 2 = 7. It is halfway across, at x 2, although the
    // target is lower than the start.
    BTool::Parabola(o->GetTransform(), {4, 0, 9}, 2, 4, false, Counter());
    auto* arc = o->GetComponent<game::StartParabola>();
    EXPECT_EQ(arc->Apex().x, 2);
    EXPECT_EQ(arc->Apex().y, 7);
    float highest = 0;
    int frames = 0;
    // The frame limit ends the loop if the callback fails to come, and the assertion below then
    // reports it.
    while (calls == 0 && frames < 600) {
        Frame();
        ++frames;
        highest = std::max(highest, o->GetTransform().LocalPosition().y);
        if (calls == 0) {
            EXPECT_EQ(o->GetTransform().LocalPosition().z, 1) << "z stays until the landing";
        }
    }
    ASSERT_EQ(calls, 1);
    // The arc is sampled every 4 / 60 of a unit in x, so the highest sample may lie a little below
    // the apex.
    EXPECT_GT(highest, 6.5f);
    EXPECT_EQ(o->GetTransform().LocalPosition(), (Vector3{4, 0, 9}));
    EXPECT_NEAR(frames, 60, 3) << "4 units across at 4 units per second";
}

TEST_F(StartParabolaThrow, ATargetAboveTheFirstHeightEndsOnTheFirstFrame) {
    GameObject* o = Make("Ball");
    // The start is at y 0 and the target at 10, out of reach for a throw of height 1. The motion
    // counts as finished at once: it jumps to the target and still calls back.
    BTool::Parabola(o->GetTransform(), {1, 10, 0}, 1, 3, false, Counter());
    Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(o->GetTransform().LocalPosition(), (Vector3{1, 10, 0}));
}

TEST_F(StartParabolaThrow, WorldSpaceThrowsLandOnTheWorldTargetTowardNegativeX) {
    GameObject* parent = Make("Parent", {50, 0, 0});
    // The parent's offset puts the ball at world x 50. Taking 45 as a local target would send it
    // the other way, to world x 95.
    GameObject* o = Make("Ball", {0, 3, 0}, &parent->GetTransform());
    BTool::Parabola(o->GetTransform(), {45, 0, 0}, 1, 5, true, Counter());
    Frame();
    EXPECT_LT(o->GetTransform().Position().x, 50) << "moves toward the target's side";
    // 5 units at speed 5 take about 60 frames, so twice as many also show that the callback is not
    // repeated.
    Frames(120);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(o->GetTransform().Position(), (Vector3{45, 0, 0}));
}

TEST_F(StartParabolaThrow, BouncesHalveTheirLaunchUntilItFallsBelowOnePercentOfTheLastDrop) {
    GameObject* o = Make("Ball", {0, 5, 0});
    // Speed 6 moves x by 6 / 60 = 0.1 per frame. The second flag turns bouncing on, and 0.5 is the
    // part of its launch that each bounce keeps.
    BTool::Parabola(o->GetTransform(), {3, 0, 0}, 1, 6, false, true, 0.5f, Counter());
    auto* arc = o->GetComponent<game::StartParabola>();
    float lastFlightY = 0, previousY = 5;
    float drop = 0;                // the drop of the frame that landed, the gravity base
    std::vector<float> launches;   // the rise of the frame after each ground contact
    bool onGround = false;
    int contacts = 0, frames = 0;
    while (calls == 0 && frames < 2000) {
        // Has to be read before the frame, because the change from false to true across Frame()
        // marks the landing.
        const bool wasBouncing = arc->IsBouncing();
        Frame();
        ++frames;
        const float y = o->GetTransform().LocalPosition().y;
        if (!wasBouncing && arc->IsBouncing()) {
            EXPECT_EQ(y, previousY) << "nothing is written on the landing frame";
            lastFlightY = y;
            // As the landing frame writes nothing, x still belongs to the last frame of flight.
            // The curve one step further gives the height the ball would have reached, and the
            // difference is the drop.
            drop = lastFlightY - arc->HeightAt(o->GetTransform().LocalPosition().x + 6 * toolkit_test::kFrame);
            launches.push_back(-1); // the first launch is read on the next frame
        } else if (wasBouncing) {
            // A rise cannot be negative, so -1 marks the first launch as not yet measured. It
            // starts from lastFlightY; later launches start on the ground, where y itself is the
            // rise.
            if (launches.back() < 0) launches.back() = y - lastFlightY;
            else if (onGround) launches.push_back(y);
            // A contact is written as exactly the target's height, 0, so plain equality finds it.
            onGround = y == 0;
            if (onGround) ++contacts;
        }
        previousY = y;
    }
    ASSERT_EQ(calls, 1);
    ASSERT_GE(launches.size(), 3u);
    EXPECT_NEAR(launches[0], drop * 0.5f, 1e-3);
    for (size_t i = 1; i < launches.size(); ++i) EXPECT_NEAR(launches[i], launches[i - 1] * 0.5f, 1e-5) << i;
    // Launches g/2, g/4, ...: the sixth contact makes it g/128 < g/100 and ends.
    EXPECT_EQ(contacts, 6);
    EXPECT_EQ(o->GetTransform().LocalPosition().y, 0);
    EXPECT_FALSE(arc->Enabled());
    Frames(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(StartParabolaThrow, StopMoveHoldsWithoutCallback) {
    GameObject* o = Make("Ball");
    BTool::Parabola(o->GetTransform(), {10, 0, 0}, 3, 2, false, Counter());
    Frames(10);
    o->GetComponent<game::StartParabola>()->StopMove();
    // After 10 frames at speed 2 the ball has covered only about 0.33 of its 10 units, so the stop
    // comes well before the landing.
    const Vector3 at = o->GetTransform().LocalPosition();
    Frames(30);
    EXPECT_EQ(o->GetTransform().LocalPosition(), at);
    EXPECT_EQ(calls, 0);
}

TEST_F(StartShakeJitter, JittersWithinItsRadiusAndReturnsToTheRestCapturedAtCreation) {
    GameObject* o = Make("Icon", {1, 2, 3});
    // The shake strength of 0.1 gives 1920 * 0.1 * 0.002 = 0.384 units, checked per axis.
    const float radius = 1920 * 0.1f * 0.002f;
    // 0.21 s lies between 12 frames (0.2 s) and 13 (0.217 s), so rounding cannot shift the end to
    // another frame.
    BTool::Shake(o->GetTransform(), 0.1f, 0.21f, false, Counter());
    bool moved = false;
    for (int frame = 1; frame <= 12; ++frame) {
        Frame();
        const Vector3 d = o->GetTransform().LocalPosition() - Vector3{1, 2, 3};
        for (float c : {d.x, d.y, d.z}) EXPECT_LE(std::fabs(c), radius + 1e-6f);
        moved = moved || d.SqrLength() > 0;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(calls, 0);
    Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(o->GetTransform().LocalPosition(), (Vector3{1, 2, 3}));

    // The second shake has to return to {1, 2, 3}, not to this position, since the rest belongs to
    // the component and was taken when it was created.
    o->GetTransform().SetLocalPosition({5, 5, 5});
    BTool::Shake(o->GetTransform(), 0.1f, 0.05f, false);
    Frames(5);
    EXPECT_EQ(o->GetTransform().LocalPosition(), (Vector3{1, 2, 3})) << "the rest is where it was created";
}

TEST_F(StartShakeJitter, UseScalePopsTheScaleForTheShakeAndEasesItBackAfter) {
    GameObject* o = Make("Icon");
    o->GetTransform().SetLocalScale({2, 2, 2});
    BTool::Shake(o->GetTransform(), 0.1f, 0.51f, Counter()); // useScale by default
    // The pop takes 6 frames and the seventh absorbs rounding; the scale goes from 2 to 2 * 1.2 =
    // 2.4.
    Frames(7);
    EXPECT_EQ(o->GetTransform().LocalScale(), (Vector3{2.4f, 2.4f, 2.4f})) << "1.2 times in 0.1 s";
    // 7 + 24 = 31 frames pass 0.51 s. The callback comes as the shake ends, while the scale is
    // still popped; the easing back starts only then.
    Frames(24);
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(o->GetTransform().LocalScale(), (Vector3{2.4f, 2.4f, 2.4f}));
    // 6 of the 12 frames that the way back takes, so the scale must lie strictly between 2 and
    // 2.4.
    Frames(6);
    const float halfWay = o->GetTransform().LocalScale().x;
    EXPECT_GT(halfWay, 2);
    EXPECT_LT(halfWay, 2.4f);
    Frames(7);
    EXPECT_EQ(o->GetTransform().LocalScale(), (Vector3{2, 2, 2})) << "back in 0.2 s";

    // A second shake starts from the same rest scale.
    BTool::Shake(o->GetTransform(), 0.1f, 0.3f);
    // Taking a popped scale as the rest would let the size grow with each shake, to 2.88 here.
    Frames(10);
    EXPECT_EQ(o->GetTransform().LocalScale(), (Vector3{2.4f, 2.4f, 2.4f}));
}

TEST_F(StartShakeJitter, StopShakeRestsAtOnceWithoutCallback) {
    GameObject* o = Make("Icon", {1, 1, 1});
    BTool::Shake(o->GetTransform(), 0.5f, 1, Counter());
    Frames(10);
    auto* shake = o->GetComponent<game::StartShake>();
    // Stopping restores position and scale immediately, without the 0.2 s of easing. The 80 frames
    // below go past the full second of the shake to show that its callback is dropped.
    shake->StopShake();
    EXPECT_EQ(o->GetTransform().LocalPosition(), (Vector3{1, 1, 1}));
    EXPECT_EQ(o->GetTransform().LocalScale(), Vector3::One());
    EXPECT_FALSE(shake->Enabled());
    Frames(80);
    EXPECT_EQ(calls, 0);
}

TEST_F(StartSwingRock, RocksZWithAFadingAmplitudeThenRestsAndCallsBack) {
    GameObject* o = Make("Sign");
    o->GetTransform().SetLocalEulerAngles({5, 10, 15});
    BTool::Swing(o->GetTransform(), 30, 12, 0.51f, Counter());
    auto* swing = o->GetComponent<game::StartSwing>();
    float largest = 0;
    for (int frame = 1; frame <= 30; ++frame) {
        Frame();
        const Vector3 a = o->GetTransform().LocalEulerAngles();
        EXPECT_EQ(a.x, 5);
        EXPECT_EQ(a.y, 10);
        // The allowed swing shrinks in proportion to the time left: 30 degrees at the start, and
        // after 30 frames, with 0.01 s left, about 0.59. It is measured from the rest angle of 15.
        EXPECT_LE(std::fabs(a.z - 15), 30 / 0.51f * swing->TimeLeft() + 1e-4f) << frame;
        largest = std::max(largest, std::fabs(a.z - 15));
    }
    // Without this, a sign that stood still would pass the limit above.
    EXPECT_GT(largest, 1);
    EXPECT_EQ(calls, 0);
    Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(o->GetTransform().LocalEulerAngles(), (Vector3{5, 10, 15}));
}

TEST_F(StartSwingRock, AZeroTimeDoesNothing) {
    GameObject* o = Make("Sign");
    BTool::Swing(o->GetTransform(), 30, 12, 0, Counter());
    // The component is still added, but stays disabled, so the missing callback means that a zero
    // time is not reported as finished.
    EXPECT_FALSE(o->GetComponent<game::StartSwing>()->Enabled());
    Frames(10);
    EXPECT_EQ(o->GetTransform().LocalEulerAngles(), Vector3::Zero());
    EXPECT_EQ(calls, 0);
}

TEST_F(BBehaviourSwitch, ClearingCanUpdateFreezesProceduralMotionsButNotEasedTweens) {
    GameObject* shaken = Make("Shaken", {0, 0, 0});
    GameObject* moved = Make("Moved");
    BTool::Shake(shaken->GetTransform(), 0.2f, 1, false, Counter());
    Frames(3);
    auto* shake = shaken->GetComponent<game::StartShake>();
    const float left = shake->TimeLeft();
    const Vector3 at = shaken->GetTransform().LocalPosition();
    // The switch is static and holds for all procedural motions until it is set again. The tween
    // started next needs 6 frames and has to finish within the 20 that follow.
    game::BBehaviour::canUpdate = false;
    BTool::Move(moved->GetTransform(), {1, 0, 0}, 0.1f, false, game::BTween::EaseType::Linear, Counter());
    Frames(20);
    EXPECT_EQ(shake->TimeLeft(), left) << "the timer does not count down";
    EXPECT_EQ(shaken->GetTransform().LocalPosition(), at) << "nor does it move";
    EXPECT_EQ(moved->GetTransform().LocalPosition().x, 1) << "eased tweens run on";
    EXPECT_EQ(calls, 1);
    game::BBehaviour::canUpdate = true;
    // About 57 frames of the shake are left, as frozen frames did not count. `calls` is shared, so
    // the tween's callback was the first and this is the second.
    Frames(60);
    EXPECT_EQ(calls, 2);
}

// Activates its target from inside a frame's updates and notes whether it was still there.
class Activator : public Component {
public:
    // A Handle tests false once its object is destroyed, so it can be checked where a plain
    // pointer would dangle.
    Handle<GameObject> target;
    bool thereAfterActivation = false;

protected:
    void Update() override {
        // Acts only on an existing, inactive target, so the activation happens once and its result
        // is not overwritten later.
        if (!target || target->ActiveSelf()) return;
        target->SetActive(true);
        thereAfterActivation = static_cast<bool>(target);
    }
};

TEST_F(DestroyForTimeDelay, ZeroRemovesTheObjectAtTheEndOfTheFrameItFirstBecomesActive) {
    GameObject* o = Make("Flash");
    // Has to come before AddComponent, or the component would become active at once and its zero
    // delay would start.
    o->SetActive(false);
    o->AddComponent<game::DestroyForTime>();
    Handle<GameObject> flash(o);
    Frames(5);
    ASSERT_TRUE(flash) << "an inactive object waits";
    auto* activator = Make("Host")->AddComponent<Activator>();
    activator->target = flash;
    Frame();
    EXPECT_TRUE(activator->thereAfterActivation) << "still there for the rest of that frame";
    EXPECT_FALSE(flash);
}

TEST_F(DestroyForTimeDelay, APositiveTimeWaitsThatLongInScaledTime) {
    struct Case {
        float timeScale;
        int aliveAfter;
        int goneAfter;
    };
    // 0.5 s takes 30 frames at full speed and 0.5 / (0.5 / 60) = 60 at half speed. One frame of
    // margin on either side absorbs rounding.
    for (const Case& c : {Case{1, 29, 31}, Case{0.5f, 59, 61}}) {
        SCOPED_TRACE(c.timeScale);
        rt.Clock().timeScale = c.timeScale;
        Handle<GameObject> o(Make("Smoke"));
        o->AddComponent<game::DestroyForTime>(0.5f);
        Frames(c.aliveAfter);
        EXPECT_TRUE(o);
        Frames(c.goneAfter - c.aliveAfter);
        EXPECT_FALSE(o);
    }
}

} // namespace
