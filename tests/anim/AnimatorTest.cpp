/*
 * Drives an Animator through whole frames and checks its state, its clock and the order in which
 * states are entered. The fixture builds one object with three states and records each entry in a
 * list; tests then change parameters or call Play, step the runtime with Frames and compare. A
 * state change made by a transition needs a frame to show, while Play takes effect at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

class AnimatorTest : public ::testing::Test {
protected:
    // Declared first, so it exists before SetUp creates the object and is destroyed after the
    // other members.
    Runtime rt;
    Animator* anim = nullptr;
    std::vector<std::string> entered;
    // Kept as a member so that it lasts as long as the test, not just SetUp.
    Subscription subscription;

    void SetUp() override {
        anim = GameObject::Create("Rider")->AddComponent<Animator>();
        // The first state added is the starting one, but it is entered on the first frame, not
        // here. That is why a subscription made after the AddState calls still sees "Idle".
        anim->AddState("Idle", 1.0f, true);
        anim->AddState("Left", 0.5f, false);
        anim->AddState("Right", 0.5f, false);
        subscription = anim->StateEntered().Subscribe([this](const std::string& s) { entered.push_back(s); });
    }
    // With the default step a frame is a tenth of "Idle" (1 s) and a fifth of "Left" or "Right"
    // (0.5 s).
    void Frames(int count, float dt = 0.1f) {
        for (int i = 0; i < count; ++i) rt.Frame(dt);
    }
};

TEST_F(AnimatorTest, PlaysStatesByNameAndKeepsTheirTime) {
    Frames(1);
    EXPECT_EQ(anim->CurrentState(), "Idle"); // the first state added
    anim->Play("Left");
    EXPECT_TRUE(anim->IsInState("Left"));
    EXPECT_FLOAT_EQ(anim->StateTime(), 0.0f);
    Frames(3);
    // Three frames of 0.1 s give 0.3 s, which is 0.6 of the 0.5 s length.
    EXPECT_NEAR(anim->StateTime(), 0.3f, 1e-5f);
    EXPECT_NEAR(anim->NormalizedTime(), 0.6f, 1e-5f);

    anim->Play("Left"); // already there: no restart
    EXPECT_NEAR(anim->StateTime(), 0.3f, 1e-5f);
    // The second argument is a fraction of the length, not seconds: 0.5 of 0.5 s is 0.25 s.
    anim->Play("Left", 0.5f); // explicit time: enters again
    EXPECT_NEAR(anim->StateTime(), 0.25f, 1e-5f);
    // Speed scales the frame step: 0.25 + 2 * 0.1 = 0.45 s.
    anim->SetSpeed(2);
    Frames(1);
    EXPECT_NEAR(anim->StateTime(), 0.45f, 1e-5f);
    EXPECT_EQ(entered, (std::vector<std::string>{"Idle", "Left", "Left"}));
}

TEST_F(AnimatorTest, LoopingStatesWrapAndOthersHoldAtTheEnd) {
    struct Case {
        const char* state;
        int frames;
        float normalized;
        float progress;
    };
    // Normalized time runs on past 1, and progress is what wraps or holds. Fourteen frames of
    // "Idle" give 1.4 and wrap to 0.4; seven of "Left" give 0.7 / 0.5 = 1.4 and hold at 1.
    const Case cases[] = {{"Idle", 5, 0.5f, 0.5f}, {"Idle", 14, 1.4f, 0.4f}, {"Left", 3, 0.6f, 0.6f}, {"Left", 7, 1.4f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.state << " after " << c.frames);
        // The explicit 0 matters for the second "Idle" row: a plain Play would not restart the
        // state, and its time would go on from the row before.
        anim->Play(c.state, 0);
        Frames(c.frames);
        EXPECT_EQ(anim->CurrentState(), c.state); // no transitions: time alone never leaves a state
        EXPECT_NEAR(anim->NormalizedTime(), c.normalized, 1e-4f);
        EXPECT_NEAR(anim->Progress(), c.progress, 1e-4f);
    }
}

TEST_F(AnimatorTest, UnknownStateWarnsOncePerNameAndKeepsTheCurrentOne) {
    // Played before any frame has run, so "Idle" is not entered and the list at the end holds
    // "Right" alone.
    anim->Play("Right");
    LogCapture log;
    anim->Play("Jump");
    anim->Play("Jump");
    anim->Play("Fly", 0);
    EXPECT_EQ(anim->CurrentState(), "Right");
    // One for "Jump", asked for twice, and one for "Fly"; giving a start time doesn't get round
    // the check.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Jump\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Rider\""));
    EXPECT_EQ(entered, (std::vector<std::string>{"Right"}));
}

TEST_F(AnimatorTest, TransitionsFollowParameters) {
    anim->AddState("Crash", 1.0f, false);
    // Leaning starts below -30 but ends above -10, so an angle between the two keeps whichever
    // state is current.
    anim->AddTransition("Idle", "Left", [](const Animator& a) { return a.GetFloat("angle") < -30; });
    anim->AddTransition("Idle", "Right", [](const Animator& a) { return a.GetFloat("angle") > 30; });
    anim->AddTransition("Left", "Idle", [](const Animator& a) { return a.GetFloat("angle") > -10; });
    // An empty source name means the transition applies from any state.
    anim->AddTransition("", "Crash", [](const Animator& a) { return a.GetTrigger("crash"); });
    anim->AddTransition("Crash", "Idle", [](const Animator& a) { return a.GetBool("up") && a.GetInteger("lives") > 0; });

    struct Step {
        const char* what;
        std::function<void(Animator&)> set;
        const char* state; // after one frame
    };
    // The steps build on each other, as parameters keep their values. The angle of 45 set by "lean
    // right" lasts through the crash, so once back in "Idle" the next frame goes to "Right" again.
    const Step steps[] = {
        {"start", [](Animator&) {}, "Idle"},
        {"lean left", [](Animator& a) { a.SetFloat("angle", -40); }, "Left"},
        {"stay leaning", [](Animator&) {}, "Left"},
        {"straighten", [](Animator& a) { a.SetFloat("angle", 0); }, "Idle"},
        {"lean right", [](Animator& a) { a.SetFloat("angle", 45); }, "Right"},
        {"crash from anywhere", [](Animator& a) { a.SetTrigger("crash"); }, "Crash"},
        {"trigger was used up", [](Animator& a) { a.SetBool("up", true); }, "Crash"},
        {"needs a life too", [](Animator& a) { a.SetInteger("lives", 1); }, "Idle"},
        {"one transition per frame", [](Animator&) {}, "Right"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.set(*anim);
        Frames(1);
        EXPECT_EQ(anim->CurrentState(), s.state);
    }
    // A single "Crash" although the state lasted two frames: the transition used up the trigger
    // and so did not fire again.
    EXPECT_EQ(entered, (std::vector<std::string>{"Idle", "Left", "Idle", "Right", "Crash", "Idle", "Right"}));
    EXPECT_FALSE(anim->GetTrigger("crash"));

    // Set and withdrawn before a frame could read it, so no crash follows.
    anim->SetTrigger("crash");
    anim->ResetTrigger("crash");
    Frames(1);
    EXPECT_EQ(anim->CurrentState(), "Right");
}

TEST_F(AnimatorTest, PoserRunsEveryFrameAfterTheStateAdvanced) {
    anim->AddTransition("Idle", "Left", [](const Animator& a) { return a.GetBool("left"); });
    std::vector<std::string> poses;
    anim->SetPoser([&](Animator& a, float dt) {
        // State, state time and step, the last two in hundredths of a second. Rounding keeps float
        // error from turning 20 into 19.
        poses.push_back(a.CurrentState() + " " + std::to_string(static_cast<int>(std::lround(a.StateTime() * 100))) + " " +
                        std::to_string(static_cast<int>(std::lround(dt * 100))));
    });
    Frames(2);
    anim->SetBool("left", true);
    anim->SetSpeed(0.5f);
    Frames(2);
    anim->GetGameObject().SetActive(false);
    Frames(1);
    // The poser gets the scaled step, 0.1 * 0.5 = 0.05. The frame that changes state shows "Left"
    // at 0, so the new state starts to advance on the next one. The fifth frame adds nothing
    // because the object is inactive.
    EXPECT_EQ(poses, (std::vector<std::string>{"Idle 10 10", "Idle 20 10", "Left 0 5", "Left 5 5"}));
}

TEST_F(AnimatorTest, BadStatesAndTransitionsWarnAndAreIgnored) {
    LogCapture log;
    anim->AddState("", 1, false);
    // Warns, yet the state can still be played below, with its length taken as zero.
    anim->AddState("Wheelie", -1, false);
    anim->AddTransition("Idle", "Nowhere", [](const Animator&) { return true; });
    anim->AddTransition("Idle", "Left", nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 4u);
    anim->Play("Wheelie");
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 1.0f); // zero length: done at once
    Frames(3);
    EXPECT_EQ(anim->CurrentState(), "Wheelie");
}

} // namespace
