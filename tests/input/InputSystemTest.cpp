/*
 * Checks how InputSystem turns injected touch, mouse and key events into the per-frame state that
 * the static Input functions report. Tests queue events on the system, call Runtime::Frame and
 * then read Input, so each check sees the state as of the last frame. The rule behind many
 * expectations is that one finger, button or key shows at most one press or release edge per
 * frame: a later edge stays queued for a following frame, while moves merge. The last tests cover
 * reads with no input system, and InputSystem::Current as runtimes come and go.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

// Gives each test its own runtime with one input system in it. The test keeps a shared pointer for
// injecting, while the checks go through Input, which finds the system by way of the current
// runtime.
class InputFrames : public ::testing::Test {
protected:
    Runtime rt;
    std::shared_ptr<InputSystem> input = std::make_shared<InputSystem>();
    // Without this the static Input reads would find no system and answer idle, as
    // ReadsIdleWithoutAnInputSystem shows.
    void SetUp() override { rt.AddSystem(input); }
};

// "-" when the finger is absent, else "Phase x,y +dx,dy".
std::string Describe(int fingerId) {
    for (const Touch& t : Input::Touches())
        if (t.fingerId == fingerId) {
            // The default stream format prints 10.0f as 10, so the strings compare exactly as long
            // as the tests use whole coordinates.
            std::ostringstream out;
            out << TouchPhaseName(t.phase) << ' ' << t.position.x << ',' << t.position.y << " +" << t.deltaPosition.x
                << ',' << t.deltaPosition.y;
            return out.str();
        }
    return "-";
}

// One scripted touch event. It holds no finger id because the loop below injects them all for
// finger 3.
struct Ev {
    TouchAction action;
    float x, y;
};

// Runs the cases one after another through the same runtime, with one expected string per frame.
// In the first case two moves fall in one frame, to 15,20 and then 16,22; they merge into a single
// Moved whose delta 6,2 is measured from the position of the frame before, 10,20.
TEST_F(InputFrames, TouchPhasesFollowTheEventsFrameByFrame) {
    using A = TouchAction;
    struct Case {
        const char* name;
        std::vector<std::vector<Ev>> frames; // events injected before each frame
        std::vector<std::string> expected;   // finger 3 after each frame
    };
    // A lift cannot share a frame with its own press: Down and Up together give Began now and
    // Ended a frame later. A move queued between them is folded into the Began position without a
    // delta, so Down 0,0, Move 4,0, Up 9,0 reads as Began 4,0 and then Ended 9,0 with delta 5,0. A
    // finger that was already down may move and lift in one frame, and Ended then carries the
    // whole delta.
    const Case cases[] = {
        {"press, hold, move, hold, lift",
         {{{A::Down, 10, 20}}, {}, {{A::Move, 15, 20}, {A::Move, 16, 22}}, {}, {{A::Up, 16, 22}}, {}},
         {"Began 10,20 +0,0", "Stationary 10,20 +0,0", "Moved 16,22 +6,2", "Stationary 16,22 +0,0",
          "Ended 16,22 +0,0", "-"}},
        {"tap inside one frame", {{{A::Down, 5, 5}, {A::Up, 5, 5}}, {}, {}}, {"Began 5,5 +0,0", "Ended 5,5 +0,0", "-"}},
        {"tap with a slide inside one frame",
         {{{A::Down, 0, 0}, {A::Move, 4, 0}, {A::Up, 9, 0}}, {}},
         {"Began 4,0 +0,0", "Ended 9,0 +5,0"}},
        {"two taps inside one frame",
         {{{A::Down, 1, 1}, {A::Up, 1, 1}, {A::Down, 2, 2}, {A::Up, 2, 2}}, {}, {}, {}, {}},
         {"Began 1,1 +0,0", "Ended 1,1 +0,0", "Began 2,2 +0,0", "Ended 2,2 +0,0", "-"}},
        {"move and lift in the same frame", {{{A::Down, 0, 0}}, {{A::Move, 3, 4}, {A::Up, 6, 8}}, {}},
         {"Began 0,0 +0,0", "Ended 6,8 +6,8", "-"}},
        {"move to the same place is not a move", {{{A::Down, 7, 7}}, {{A::Move, 7, 7}}}, {"Began 7,7 +0,0", "Stationary 7,7 +0,0"}},
        {"cancel", {{{A::Down, 1, 1}}, {{A::Cancel, 1, 1}}, {}}, {"Began 1,1 +0,0", "Canceled 1,1 +0,0", "-"}},
        {"stray move and lift are ignored", {{{A::Move, 1, 1}, {A::Up, 1, 1}}, {}}, {"-", "-"}},
        {"second down without a lift moves the finger", {{{A::Down, 1, 1}}, {{A::Down, 3, 1}}}, {"Began 1,1 +0,0", "Moved 3,1 +2,0"}},
        {"lift then press again in one frame", {{{A::Down, 1, 1}}, {{A::Up, 1, 1}, {A::Down, 2, 2}}, {}},
         {"Began 1,1 +0,0", "Ended 1,1 +0,0", "Began 2,2 +0,0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stops before expected[f] could run past the end in a case whose two lists differ in
        // length.
        ASSERT_EQ(c.frames.size(), c.expected.size());
        for (size_t f = 0; f < c.frames.size(); ++f) {
            for (const Ev& e : c.frames[f]) input->InjectTouch(3, e.action, {e.x, e.y});
            rt.Frame(0.016f);
            EXPECT_EQ(Describe(3), c.expected[f]) << "frame " << f;
        }
        // Some cases end with the finger still down, which would spoil the next one. A cancel
        // shows as Canceled for one frame and the finger is gone in the frame after.
        input->InjectTouch(3, A::Cancel, {});
        for (int i = 0; i < 4; ++i) rt.Frame(0.016f); // clear the finger for the next case
        ASSERT_EQ(Input::TouchCount(), 0);
    }
}

// The queue holds back only the finger that must wait. The lift of finger 7 is delayed behind its
// own press, yet the move of finger 2, injected after that lift, still lands in the first frame.
// Indexes follow the order of pressing, not the ids, and close up when a finger leaves: finger 2
// goes from index 1 to 0.
TEST_F(InputFrames, FingersAreIndependentAndListedInTheOrderTheyBegan) {
    input->InjectTouch(7, TouchAction::Down, {1, 1});
    input->InjectTouch(2, TouchAction::Down, {2, 2});
    input->InjectTouch(7, TouchAction::Up, {1, 1}); // waits a frame; finger 2 does not
    input->InjectTouch(2, TouchAction::Move, {3, 2});
    rt.Frame(0.016f);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Describe(2), "Began 3,2 +0,0");
    rt.Frame(0.016f);
    EXPECT_EQ(Describe(7), "Ended 1,1 +0,0");
    EXPECT_EQ(Describe(2), "Stationary 3,2 +0,0");
    rt.Frame(0.016f);
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
}

TEST_F(InputFrames, LeftMouseButtonIsFingerZero) {
    // A button event carries no position, so the move must come first: the touch begins wherever
    // the mouse was last put.
    input->InjectMouseMove({40, 60});
    input->InjectMouseButton(0, true);
    rt.Frame(0.016f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Describe(0), "Began 40,60 +0,0");

    input->InjectMouseMove({45, 50});
    input->InjectMouseButton(1, true); // the right button makes no touch
    rt.Frame(0.016f);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::MousePosition(), (Vector2{45, 50}));
    EXPECT_EQ(Describe(0), "Moved 45,50 +5,-10");
    EXPECT_EQ(Input::TouchCount(), 1);

    input->InjectMouseButton(0, false);
    rt.Frame(0.016f);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Describe(0), "Ended 45,50 +0,0");

    // Hover moves touch nothing; a click inside one frame still gives both edges.
    input->InjectMouseMove({1, 1});
    input->InjectMouseButton(0, true);
    input->InjectMouseButton(0, false);
    rt.Frame(0.016f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Describe(0), "Began 1,1 +0,0");
    rt.Frame(0.016f);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Describe(0), "Ended 1,1 +0,0");
}

// Keys follow the same one-edge-per-frame rule as touches. A release and a new press queued
// together while the key is held read "001" and then "110" a frame later, so neither edge is lost.
TEST_F(InputFrames, KeysGiveOneDownAndOneUpEdge) {
    struct Case {
        const char* name;
        std::vector<std::vector<bool>> frames; // key events before each frame (true: down)
        std::vector<std::string> expected;     // "held down up" as 0/1 after each frame
    };
    const Case cases[] = {
        {"press, hold, release", {{true}, {}, {false}, {}}, {"110", "100", "001", "000"}},
        {"auto-repeat is no new press", {{true}, {true, true}, {false}}, {"110", "100", "001"}},
        {"press and release inside one frame", {{true, false}, {}, {}}, {"110", "001", "000"}},
        {"release and press again inside one frame", {{true}, {false, true}, {}, {}}, {"110", "001", "110", "100"}},
        {"release without press", {{false}}, {"000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t f = 0; f < c.frames.size(); ++f) {
            for (bool down : c.frames[f]) input->InjectKey(Key::Space, down);
            rt.Frame(0.016f);
            std::string got = std::string(Input::GetKey(Key::Space) ? "1" : "0") + (Input::GetKeyDown(Key::Space) ? "1" : "0") +
                              (Input::GetKeyUp(Key::Space) ? "1" : "0");
            EXPECT_EQ(got, c.expected[f]) << "frame " << f;
            EXPECT_FALSE(Input::GetKey(Key::Enter));
        }
        // Lifts a key that the case left held. The first frame shows the up edge and the second
        // clears it, so the next case starts from "000".
        input->InjectKey(Key::Space, false);
        rt.Frame(0.016f);
        rt.Frame(0.016f);
    }
}

TEST_F(InputFrames, ReleaseAllCancelsTouchesAndLiftsKeys) {
    input->InjectTouch(1, TouchAction::Down, {1, 1});
    input->InjectKey(Key::Left, true);
    input->InjectReleaseAll(); // waits for the presses to be seen
    rt.Frame(0.016f);
    EXPECT_TRUE(Input::GetKey(Key::Left));
    EXPECT_TRUE(Input::AnyKey());
    rt.Frame(0.016f);
    // The release names no position, so the touch is cancelled where it last was.
    EXPECT_EQ(Describe(1), "Canceled 1,1 +0,0");
    EXPECT_TRUE(Input::GetKeyUp(Key::Left));
    EXPECT_FALSE(Input::AnyKey());
}

// Out-of-range ids, buttons and keys are refused both when injected and when read, and reads fall
// back to idle values.
TEST_F(InputFrames, BadRequestsWarnAndReadAsNothing) {
    LogCapture log;
    input->InjectTouch(-1, TouchAction::Down, {});
    input->InjectMouseButton(3, true);
    input->InjectKey(Key::Count, true);
    // Bad events are refused on injection, so they never wait in the queue for a frame.
    EXPECT_EQ(input->PendingEventCount(), 0u);
    rt.Frame(0.016f);
    const Touch none = Input::GetTouch(0);
    // A negative finger id is refused above, so -1 marks an answer that stands for no finger.
    EXPECT_EQ(none.fingerId, -1);
    EXPECT_EQ(none.phase, TouchPhase::Canceled);
    EXPECT_FALSE(Input::GetMouseButton(-1));
    EXPECT_FALSE(Input::GetKey(Key::Count));
    // Six bad calls were made above but four warnings are expected, so the count is not one per
    // call.
    EXPECT_EQ(log.Count(LogLevel::Warning), 4u);
}

TEST(Input, ReadsIdleWithoutAnInputSystem) {
    Runtime rt;
    LogCapture log;
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), Vector2{});
    EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
}

} // namespace

namespace {

// InputSystem::Current keeps its last answer: it must follow the current runtime
// and its systems, also when a new runtime takes the address of a destroyed one.
TEST(InputSystemCurrent, FollowsTheRuntimeAndItsSystemsThroughRuntimesMadeAndDestroyed) {
    EXPECT_EQ(InputSystem::Current(), nullptr); // no runtime
    // An optional builds its value inside itself, so each emplace puts the runtime at the same
    // address. An answer remembered by address alone would survive the reset and be wrong.
    std::optional<Runtime> slot;
    slot.emplace();
    // This pointer keeps the first system alive after its runtime is gone, so the second system
    // cannot be given the same address and the later comparisons really tell them apart.
    auto first = std::make_shared<InputSystem>();
    slot->AddSystem(first);
    EXPECT_EQ(InputSystem::Current(), first.get());
    slot.reset();
    slot.emplace(); // most likely the same address, with no input system yet
    EXPECT_EQ(InputSystem::Current(), nullptr);
    auto second = std::make_shared<InputSystem>();
    slot->AddSystem(second);
    EXPECT_EQ(InputSystem::Current(), second.get());
    {
        Runtime inner; // current while it lives
        EXPECT_EQ(InputSystem::Current(), nullptr);
        auto third = std::make_shared<InputSystem>();
        inner.AddSystem(third);
        EXPECT_EQ(InputSystem::Current(), third.get());
    }
    // When the inner runtime ends, the outer one is current again, and the remembered answer must
    // go back with it.
    EXPECT_EQ(InputSystem::Current(), second.get());
}

} // namespace
