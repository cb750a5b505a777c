/*
 * Checks how SdlInput translates SDL events into InputSystem events. The tests build SDL_Event
 * values by hand, pass them to SdlInput::Forward and, after a frame, read the outcome through
 * Input. They cover the change from SDL's top-left origin to bottom-left pixels, the small finger
 * ids shared with the left mouse button, the dropping of synthetic and repeated events, and the
 * release of everything held when the window loses focus.
 */
#include <gtest/gtest.h>

#include <SDL_touch.h>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"

using namespace engine;

namespace {

// The event is zeroed first, so fields not set here read as 0. A which of SDL_TOUCH_MOUSEID marks
// a mouse event that SDL made from a touch.
SDL_Event MouseButton(bool down, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window, from 0 to 1 with y downwards, not as
// pixels. The default device 1 stands for a real touch screen, as opposed to SDL_MOUSE_TOUCHID.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Only the scancode is filled in, so a mapping that used the layout-dependent keycode would fail
// these tests.
SDL_Event KeyEvent(bool down, SDL_Scancode scancode, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = scancode;
    e.key.repeat = repeat;
    return e;
}

SDL_Event Window(Uint8 what, int w = 0, int h = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = w;
    e.window.data2 = h;
    return e;
}

// The window is 100 by 200, and the pixel values expected below follow from that size until a test
// changes it.
class InputSdl : public ::testing::Test {
protected:
    Runtime rt;
    std::shared_ptr<InputSystem> input = std::make_shared<InputSystem>();
    SdlInput sdl;
    void SetUp() override {
        rt.AddSystem(input);
        sdl.SetWindowSize(100, 200);
    }
    // Gives back Forward's answer: true when the event was passed on as input. A resize takes
    // effect but still answers false.
    bool Send(const SDL_Event& e) { return sdl.Forward(e, *input); }
};

// Mouse rows are flipped as height - 1 - y, because they name whole pixels: with height 200, row 0
// becomes 199 and row 199 becomes 0.
TEST_F(InputSdl, MouseBecomesFingerZeroInBottomLeftPixels) {
    EXPECT_TRUE(Send(MouseButton(true, SDL_BUTTON_LEFT, 10, 0)));
    rt.Frame(0.016f);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{10, 199})); // the top row
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    EXPECT_TRUE(Send(MouseMotion(20, 199)));
    EXPECT_TRUE(Send(MouseButton(true, SDL_BUTTON_RIGHT, 20, 199)));
    EXPECT_FALSE(Send(MouseButton(true, SDL_BUTTON_X1, 20, 199)));
    rt.Frame(0.016f);
    EXPECT_EQ(Input::MousePosition(), (Vector2{20, 0})); // the bottom row
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));

    EXPECT_TRUE(Send(MouseButton(false, SDL_BUTTON_LEFT, 20, 199)));
    rt.Frame(0.016f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

// SDL can report one action twice, as a touch and as a mouse event made from it, or the reverse.
// Only the real one may pass.
TEST_F(InputSdl, SyntheticEventsAreDroppedSoNothingCountsTwice) {
    EXPECT_FALSE(Send(MouseButton(true, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(Send(MouseMotion(2, 2, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(Send(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)));
    EXPECT_FALSE(Send(Finger(SDL_FINGERMOTION, 6, 0.5f, 0.5f))); // a finger never seen going down
    EXPECT_FALSE(Send(KeyEvent(true, SDL_SCANCODE_SPACE, 1)));   // auto-repeat
    EXPECT_FALSE(Send(KeyEvent(true, SDL_SCANCODE_CAPSLOCK)));   // not a key we report
    EXPECT_EQ(input->PendingEventCount(), 0u);
}

// SDL's own finger ids can be any number, so each finger gets the lowest free small id. Positions
// scale by the full window size: 0.5, 0.25 becomes x 0.5 * 100 = 50 and y (1 - 0.25) * 200 = 150.
TEST_F(InputSdl, FingersGetSmallReusedIdsAndPixelPositions) {
    EXPECT_TRUE(Send(Finger(SDL_FINGERDOWN, 7001, 0.5f, 0.25f)));
    EXPECT_TRUE(Send(Finger(SDL_FINGERDOWN, 7002, 1.0f, 1.0f)));
    rt.Frame(0.016f);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{50, 150}));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, (Vector2{100, 0}));

    EXPECT_TRUE(Send(Finger(SDL_FINGERMOTION, 7001, 0.6f, 0.25f)));
    EXPECT_TRUE(Send(Finger(SDL_FINGERUP, 7001, 0.6f, 0.25f)));
    rt.Frame(0.016f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The move and the lift share a frame, so Ended carries the step (0.6 - 0.5) * 100 = 10; it is
    // compared with a tolerance because 0.6f is not exact.
    EXPECT_NEAR(Input::GetTouch(0).deltaPosition.x, 10, 1e-4f);

    // The freed id 0 goes to the next finger, unless the left mouse button holds it.
    EXPECT_TRUE(Send(MouseButton(true, SDL_BUTTON_LEFT, 0, 0)));
    EXPECT_TRUE(Send(Finger(SDL_FINGERDOWN, 7003, 0, 0)));
    rt.Frame(0.016f);
    rt.Frame(0.016f);
    std::vector<int> ids;
    for (const Touch& t : Input::Touches()) ids.push_back(t.fingerId);
    // Finger 7002 still holds 1 and is the oldest touch, the mouse took 0, and so 7003 gets 2.
    EXPECT_EQ(ids, (std::vector<int>{1, 0, 2}));
}

TEST_F(InputSdl, KeysMapByScancode) {
    // SDL numbers the digit scancodes 1 to 9 and then 0, so 0 needs its own check beside both ends
    // of the range. Return and keypad Enter share one key.
    const std::pair<SDL_Scancode, Key> table[] = {
        {SDL_SCANCODE_SPACE, Key::Space}, {SDL_SCANCODE_RETURN, Key::Enter}, {SDL_SCANCODE_KP_ENTER, Key::Enter},
        {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_UP, Key::Up},      {SDL_SCANCODE_RIGHT, Key::Right},
        {SDL_SCANCODE_A, Key::A},           {SDL_SCANCODE_Z, Key::Z},        {SDL_SCANCODE_0, Key::Digit0},
        {SDL_SCANCODE_1, Key::Digit1},      {SDL_SCANCODE_9, Key::Digit9},   {SDL_SCANCODE_F12, Key::F12},
        {SDL_SCANCODE_RSHIFT, Key::RightShift},
    };
    for (const auto& [scancode, key] : table) EXPECT_EQ(SdlInput::KeyFromScancode(scancode), key) << scancode;

    EXPECT_TRUE(Send(KeyEvent(true, SDL_SCANCODE_W)));
    rt.Frame(0.016f);
    EXPECT_TRUE(Input::GetKeyDown(Key::W));
    EXPECT_TRUE(Send(KeyEvent(false, SDL_SCANCODE_W)));
    rt.Frame(0.016f);
    EXPECT_TRUE(Input::GetKeyUp(Key::W));
}

TEST_F(InputSdl, WindowEventsResizeAndReleaseOnFocusLoss) {
    EXPECT_FALSE(Send(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 300, 400)));
    EXPECT_EQ(sdl.WindowWidth(), 300);
    EXPECT_EQ(sdl.FingerPixels(1, 0), (Vector2{300, 400}));

    sdl.SetWindowSize(300, 400, 2); // a high-density screen: twice the pixels
    // The mouse row is flipped in window units and then scaled: (400 - 1 - 0) * 2 = 798. Fingers
    // scale straight to the 600 by 800 pixels.
    EXPECT_EQ(sdl.MousePixels(10, 0), (Vector2{20, 798}));
    EXPECT_EQ(sdl.FingerPixels(0.5f, 0.5f), (Vector2{300, 400}));

    Send(KeyEvent(true, SDL_SCANCODE_LEFT));
    Send(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    // Lets the presses be seen first, so the next frame shows only what losing focus does.
    rt.Frame(0.016f);
    EXPECT_TRUE(Send(Window(SDL_WINDOWEVENT_FOCUS_LOST)));
    rt.Frame(0.016f);
    EXPECT_TRUE(Input::GetKeyUp(Key::Left));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    // The next finger starts afresh at id 0.
    Send(Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f));
    rt.Frame(0.016f);
    // Finger 1 was never lifted, so getting 0 here shows that losing focus also forgets which ids
    // were taken.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

} // namespace
