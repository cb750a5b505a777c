// The window's event pump: quit requests, input forwarding and the extra hook.
#include <SDL.h>

#include "engine/input/InputSystem.h"
#include "engine/platform/FakeAppServices.h"
#include "tests/render/RenderTestSupport.h"

namespace rendertest {
namespace {

class WindowEvents : public GlTest {
protected:
    void TearDown() override {
        App::Install(nullptr); // forget the quit request
        GlTest::TearDown();
    }
};

TEST_F(WindowEvents, PumpTurnsQuitIntoAnAppQuitAndHandsEveryEventOnward) {
    App::Install(std::make_unique<FakeAppServices>());
    auto input = std::make_shared<InputSystem>();
    runtime.AddSystem(input);
    std::vector<Uint32> seen;
    // The hook writes to the local `seen`, so it is taken off again before the test ends; the
    // window is shared and may be pumped later.
    SharedWindow()->SetEventHook([&](const SDL_Event& e) { seen.push_back(e.type); });

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    // The key event carries the ID of the shared window, as a real key press in it would.
    key.key.windowID = SDL_GetWindowID(SharedWindow()->Handle());
    key.key.keysym.scancode = SDL_SCANCODE_A;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    SharedWindow()->PumpEvents();
    SharedWindow()->SetEventHook(nullptr);
    // The key state is read after a frame, once the input system has had its turn with the pumped
    // events.
    runtime.Frame(0.02f);

    EXPECT_TRUE(App::QuitRequested());
    EXPECT_TRUE(input->GetKeyDown(Key::A)) << "keys reach the input module";
    // Searched for rather than compared as a whole list, because SDL may queue other events of its
    // own.
    EXPECT_NE(std::find(seen.begin(), seen.end(), static_cast<Uint32>(SDL_KEYDOWN)), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), static_cast<Uint32>(SDL_QUIT)), seen.end());
}

} // namespace
} // namespace rendertest
