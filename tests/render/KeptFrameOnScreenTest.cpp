// What an X window really shows when partial frames are drawn into its back buffer
// and only their rectangles are copied to it (GLX_MESA_copy_sub_buffer): the read
// back frame says nothing about that copy, so the window's own pixels are read from
// the X server and compared with it. Needs a shown X11 window: ctest runs it under
// Xvfb as KeptFrameOnScreenUnderXvfb; under the offscreen driver it skips.
#include "tests/render/RenderTestSupport.h"

#include <dlfcn.h>

#include <cstring>
#include <functional>
#include <iterator>

// Last: Xlib's names (Window, None, Status) would clash with ours above.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace rendertest {
namespace {

constexpr int kShownWidth = 120;
constexpr int kShownHeight = 200;

class KeptFrameOnScreen : public GlTest {
protected:
    static void SetUpTestSuite() {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (!driver || std::strcmp(driver, "x11") != 0) {
            SkipReason() = "needs SDL's X11 driver (ctest runs it under Xvfb)";
            return;
        }
        LogCapture capture;
        SharedWindow() = engine::Window::Create({.title = "kept frame", .width = kShownWidth, .height = kShownHeight,
                                         .resizable = false, .vsync = false, .hidden = false});
        SkipReason() = capture.Lines().empty() ? "no window" : capture.Lines().back().text;
    }

    // The window's pixels as the X server holds them, top row first.
    Image OnScreen() { return OnScreen(*SharedWindow()); }
    Image OnScreen(engine::Window& window) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window.Handle(), &info) || info.subsystem != SDL_SYSWM_X11) return {};
        // libX11 is SDL's, already loaded; the test binary does not link it.
        void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        if (!x11) return {};
        auto getImage = reinterpret_cast<XImage* (*)(Display*, ::Window, int, int, unsigned, unsigned, unsigned long, int)>(
            dlsym(x11, "XGetImage"));
        auto sync = reinterpret_cast<int (*)(Display*, Bool)>(dlsym(x11, "XSync"));
        dlclose(x11);
        if (!getImage || !sync) return {};
        const int w = window.DrawableWidth(), h = window.DrawableHeight();
        sync(info.info.x11.display, False);
        XImage* shot = getImage(info.info.x11.display, info.info.x11.window, 0, 0, static_cast<unsigned>(w),
                                static_cast<unsigned>(h), AllPlanes, ZPixmap);
        if (!shot) return {};
        Image image(w, h, Color::Black());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned long p = XGetPixel(shot, x, y);
                std::uint8_t* out = image.Data() + (static_cast<size_t>(y) * w + x) * 4;
                out[0] = static_cast<std::uint8_t>((p & shot->red_mask) >> __builtin_ctzl(shot->red_mask));
                out[1] = static_cast<std::uint8_t>((p & shot->green_mask) >> __builtin_ctzl(shot->green_mask));
                out[2] = static_cast<std::uint8_t>((p & shot->blue_mask) >> __builtin_ctzl(shot->blue_mask));
                out[3] = 255;
            }
        XDestroyImage(shot);
        return image;
    }

    static long long Differing(const Image& a, const Image& b) {
        if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
        long long n = 0;
        for (size_t i = 0; i < a.ByteSize(); i += 4) n += std::memcmp(a.Data() + i, b.Data() + i, 3) != 0;
        return n;
    }

    // Runs each step, draws and shows the frame, and checks the X window holds the
    // whole frame as drawn. Returns how many frames were drawn in part.
    template <size_t N>
    int ShowEachStep(RenderSystem& system, engine::Window& window, const std::function<void()> (&steps)[N]) {
        int partial = 0;
        for (size_t i = 0; i < N; ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            steps[i]();
            system.DrawFrame();
            const Image drawn = system.ReadPixels();
            const long long redrawn = system.LastFrameStats().redrawnPixels;
            partial += redrawn > 0 && redrawn < static_cast<long long>(drawn.Width()) * drawn.Height();
            system.Present();
            const Image shown = OnScreen(window);
            EXPECT_GT(shown.Width(), 0) << "the X server gave no picture of the window";
            if (shown.Width() == 0) break;
            EXPECT_EQ(Differing(drawn, shown), 0);
        }
        return partial;
    }
};

TEST_F(KeptFrameOnScreen, TheWindowShowsEveryPartialFrameWholeAndRight) {
    if (!SharedWindow()->KeepsBackBuffer()) GTEST_SKIP() << "this GL stack does not say it keeps the back buffer";
    for (int i = 0; i < 20; ++i) SharedWindow()->PumpEvents(); // mapped before the first frame is shown
    Camera* camera = AddCamera({0, 0, -5}, Color{0.2f, 0.3f, 0.5f, 1});
    (void)camera;
    AddLight({30, 20, 0});
    MeshRenderer* near = AddBox({-0.5f, 0.6f, 0}, {0.4f, 0.4f, 0.4f}, Material::Create(Color::Red()));
    MeshRenderer* far = AddBox({0.6f, -0.9f, 0}, {0.3f, 0.3f, 0.3f}, Material::Create(Color{1, 1, 0, 1}));
    UiDrawList ui;
    render->SetUiDrawListProvider([&ui] { return &ui; });
    float badgeX = 8;
    auto buildUi = [&] {
        ui.Clear();
        ui.AddQuad(0, 0, kShownWidth, kShownHeight, 0, 0, 1, 1, {0, 0, 0, 0.3f}, nullptr);
        ui.AddQuad(badgeX, 150, badgeX + 14, 164, 0, 0, 1, 1, Color::Green(), nullptr);
    };
    buildUi();
    // Each step changes part of the screen; after each, the window must show the
    // whole frame as drawn, the parts not redrawn included.
    const std::function<void()> steps[] = {
        [] {},
        [&] { near->GetGameObject().GetTransform().SetLocalEulerAngles({0, 30, 10}); },
        [&] { far->GetGameObject().GetTransform().SetPosition({0.3f, -0.6f, 0}); },
        [&] {
            badgeX = 70;
            buildUi();
        },
        [&] { near->material->color = Color{0, 1, 1, 1}; },
    };
    const int partial = ShowEachStep(*render, *SharedWindow(), steps);
    EXPECT_TRUE(render->KeptFrameInWindow());
    EXPECT_GE(partial, 3) << "the steps must be drawn as partial frames, or this shows nothing";
}

// A race draws whole frames through the scene buffer back to back, and each one's
// swap waits until the next one's 3D view is queued. Every frame must still reach
// the window before the next one draws into it, and the last one must be shown
// when the frames after it change nothing.
TEST_F(KeptFrameOnScreen, BackToBackWholeFramesAreEachShownAndTheLastWhenNothingChanges) {
    for (int i = 0; i < 20; ++i) SharedWindow()->PumpEvents();
    render->SetSceneScale(0.5f);
    Camera* camera = AddCamera();
    AddLight({30, 20, 0});
    MeshRenderer* box = AddBox({0, 0, 0}, {0.8f, 0.8f, 0.8f}, Material::Create(Color::Red()));
    UiDrawList ui;
    ui.AddQuad(10, 10, 40, 30, 0, 0, 1, 1, Color::Green(), nullptr);
    render->SetUiDrawListProvider([&ui] { return &ui; });
    Image previous;
    int awaited = 0;
    for (int frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        // A new sky and a turned box: the whole screen changes, as in a race.
        camera->backgroundColor = Color{0.1f * static_cast<float>(frame), 0.3f, 0.6f, 1};
        box->GetGameObject().GetTransform().SetLocalEulerAngles({0, 15.0f * static_cast<float>(frame), 0});
        render->DrawFrame();
        const Image drawn = render->ReadPixels();
        if (frame > 0) {
            const Image shown = OnScreen();
            ASSERT_GT(shown.Width(), 0) << "the X server gave no picture of the window";
            EXPECT_EQ(Differing(previous, shown), 0) << "the frame before must be on screen once this one is drawn";
        }
        render->Present();
        awaited += render->SwapAwaited();
        previous = drawn;
    }
    EXPECT_GE(awaited, 3) << "the whole frames must leave their swap to the next frame, or this shows nothing";
    render->Render(); // nothing changed: the waiting frame is shown now
    EXPECT_FALSE(render->SwapAwaited());
    EXPECT_EQ(Differing(previous, OnScreen()), 0);
}

// The race's grid: partial frames at the scene scale, drawn through the half-size
// scene buffer into the game's kind of window (no depth buffer). The X server must
// hold each whole frame, the rectangles not redrawn included.
TEST_F(KeptFrameOnScreen, PartialFramesAtTheSceneScaleAreShownWhole) {
    std::shared_ptr<engine::Window> window = engine::Window::Create({.title = "kept at scale", .width = 256, .height = 360, .resizable = false,
                                          .vsync = false, .hidden = false, .depthBuffer = false});
    if (!window) GTEST_SKIP() << "no window without a depth buffer";
    if (!window->KeepsBackBuffer()) GTEST_SKIP() << "this GL stack does not say it keeps the back buffer";
    for (int i = 0; i < 20; ++i) window->PumpEvents();
    {
        auto own = std::make_shared<RenderSystem>(window);
        own->SetSceneScale(0.5f);
        own->SetKeptAtSceneScale(true);
        AddCamera({0, 0, -5}, Color{0.2f, 0.3f, 0.5f, 1});
        AddLight({30, 20, 0});
        MeshRenderer* near = AddBox({-0.5f, 0.6f, 0}, {0.4f, 0.4f, 0.4f}, Material::Create(Color::Red()));
        MeshRenderer* far = AddBox({0.6f, -0.9f, 0}, {0.3f, 0.3f, 0.3f}, Material::Create(Color{1, 1, 0, 1}));
        UiDrawList ui;
        ui.AddQuad(0, 0, 256, 360, 0, 0, 1, 1, {0, 0, 0, 0.3f}, nullptr);
        own->SetUiDrawListProvider([&ui] { return &ui; });
        const std::function<void()> steps[] = {
            [] {},
            [] {},
            [&] { near->GetGameObject().GetTransform().SetLocalEulerAngles({0, 30, 10}); },
            [&] { far->GetGameObject().GetTransform().SetPosition({0.3f, -0.6f, 0}); },
            [&] { near->material->color = Color{0, 1, 1, 1}; },
        };
        const int partial = ShowEachStep(*own, *window, steps);
        EXPECT_TRUE(own->KeptFrameInWindow());
        EXPECT_GE(partial, 3) << "the steps must be drawn as partial frames, or this shows nothing";
    } // its GL objects go with the context they were made in
    window.reset();
    SharedWindow()->MakeCurrent();
}

} // namespace
} // namespace rendertest
