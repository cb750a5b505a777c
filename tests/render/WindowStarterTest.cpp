// A window made on a thread of its own: the thread that takes it draws with it, and
// a RenderSystem made before it exists waits for it at its first frame. When no
// window can be made the game goes on headless.
#include <SDL.h>

#include <thread>

#include "engine/platform/App.h"
#include "engine/render/WindowStarter.h"
#include "tests/render/RenderTestSupport.h"

namespace rendertest {
namespace {

constexpr WindowOptions kSmallHidden{.title = "starter", .width = 48, .height = 80, .resizable = false, .vsync = false,
                                     .hidden = true};

TEST(WindowStarter, TheTakingThreadDrawsTheFirstFrameIntoAWindowMadeMeanwhile) {
    Runtime runtime;
    RenderSettings::Reset();
    WindowStarter starter(kSmallHidden);
    auto render = std::make_shared<RenderSystem>(
        std::function<std::shared_ptr<Window>()>([&starter] { return starter.Take(); }));
    EXPECT_TRUE(render->IsHeadless()) << "no window until the first frame asks for it";
    runtime.AddSystem(render);
    GameObject* o = GameObject::Create("camera");
    auto* camera = o->AddComponent<Camera>();
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = Color::Red();
    render->DrawNextWholeFrameStraight();
    render->DrawFrame();
    if (!starter.Taken() || !render->GetWindow()) GTEST_SKIP() << "no GL context on this machine";
    EXPECT_FALSE(render->IsHeadless());
    EXPECT_EQ(App::ScreenWidth(), render->GetWindow()->DrawableWidth()) << "the size is published on taking";
    const Image frame = render->ReadPixels();
    ASSERT_EQ(frame.Width(), render->GetWindow()->DrawableWidth());
    EXPECT_TRUE(Near(ScreenPixel(frame, frame.Width() / 2, frame.Height() / 2), Color::Red(), 0.01f));
    EXPECT_EQ(starter.Take().get(), render->GetWindow()) << "taken once, the same window after";
    runtime.DestroyAll();
}

TEST(WindowStarter, NoWindowLeavesTheRendererHeadlessWithTheReasonLogged) {
    Runtime runtime;
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "no-such-video-driver", SDL_HINT_OVERRIDE);
    LogCapture log;
    auto starter = std::make_unique<WindowStarter>(kSmallHidden);
    auto render = std::make_shared<RenderSystem>(
        std::function<std::shared_ptr<Window>()>([&starter] { return starter->Take(); }));
    runtime.AddSystem(render);
    render->Render();
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    EXPECT_TRUE(render->IsHeadless());
    EXPECT_EQ(render->GetWindow(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "window:"));
    EXPECT_TRUE(render->ReadPixels().Empty());
    runtime.DestroyAll();
}

// The driver's loading thread waits for this hook: it must run exactly once, on the
// making thread, after SDL's video start-up, whether that worked or not (a hook
// missed on failure would hold the driver back to its latest time).
TEST(WindowStarter, TheVideoStartedHookRunsOnceOnTheMakingThreadWhetherVideoStartsOrNot) {
    struct Case {
        const char* driver; // null: the suite's own (offscreen)
        bool videoUp;
    };
    for (const Case& c : {Case{nullptr, true}, Case{"no-such-video-driver", false}}) {
        SCOPED_TRACE(c.driver ? c.driver : "offscreen");
        if (c.driver) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, c.driver, SDL_HINT_OVERRIDE);
        LogCapture log;
        int calls = 0;
        bool videoInitialised = false;
        std::thread::id caller;
        auto starter = std::make_unique<WindowStarter>(kSmallHidden, [&] {
            ++calls;
            caller = std::this_thread::get_id();
            videoInitialised = SDL_WasInit(SDL_INIT_VIDEO) != 0;
        });
        std::shared_ptr<Window> window = starter->Take();
        if (c.driver) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        EXPECT_EQ(calls, 1);
        EXPECT_NE(caller, std::this_thread::get_id());
        if (c.videoUp && !window) continue; // no GL context on this machine; the hook still ran once
        EXPECT_EQ(videoInitialised, c.videoUp);
        EXPECT_EQ(window != nullptr, c.videoUp);
        window.reset();
        starter.reset();
    }
}

} // namespace
} // namespace rendertest
