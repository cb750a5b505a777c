// motodrum: the game's executable. Parses the command line, sets up the engine
// and the game, then runs frames until told to stop.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "app/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Haptics.h"
#include "engine/audio/SdlHapticsBackend.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/App.h"
#include "engine/platform/DesktopAppServices.h"
#include "engine/platform/Http.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTemplates.h"
#include "game/GameSetup.h"
#include "game/autoplay/Autopilot.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
} // namespace

int main(int argc, char** argv) {
    auto cl = ParseCommandLine(argc, argv);
    if (!cl) return 2;
    if (cl->help) {
        std::fputs(HelpText(), stdout);
        return 0;
    }
    using engine::Log;
    if (!cl->assetsDir.empty()) engine::Resources::SetAssetRoot(cl->assetsDir);
    engine::Settings::Load(engine::Resources::AssetRoot() / "settings");
    engine::App::Install(std::make_unique<engine::DesktopAppServices>(engine::DesktopAppOptions{.dataDir = cl->dataDir}));
    engine::App::SetScreenSize(cl->width, cl->height);
    engine::Prefs::Install(std::make_unique<engine::SqlitePreferenceStore>(engine::App::PersistentDataPath()));

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    std::shared_ptr<engine::Window> window;
    if (!cl->headless) {
        window = engine::Window::Create({.width = cl->width, .height = cl->height, .vsync = cl->fixedDt <= 0});
        if (!window) Log::Warning("no window could be made; running headless");
    }
    if (window) engine::Haptics::Install(std::make_unique<engine::SdlHapticsBackend>());
    if (!cl->screenshot.empty() && !window) Log::Warning("--screenshot needs a window; none will be written");

    engine::Runtime runtime;
    // Systems are called in this order within each frame phase: input, then the UI's
    // pointer events; physics in the fixed steps; the UI lays out and builds its draw
    // list before the renderer draws it.
    runtime.AddSystem(std::make_shared<engine::InputSystem>());
    auto ui = std::make_shared<engine::UiSystem>();
    runtime.AddSystem(ui);
    runtime.AddSystem(std::make_shared<engine::PhysicsWorld>());
    runtime.AddSystem(std::make_shared<engine::AudioSystem>(engine::AudioSettings{.forceNull = !window}));
    auto render = std::make_shared<engine::RenderSystem>(window);
    render->SetUiDrawListProvider([ui] { return &ui->DrawList(); });
    runtime.AddSystem(render);
    engine::UiTemplates::RegisterAll();
    if (cl->seed) engine::Random::Seed(*cl->seed);
    game::RegisterGame(runtime, {cl->headless, cl->autoplay, cl->races});
    if (cl->autoplay) {
        game::StartAutoplay(runtime, cl->races);
        // Repeatable and unpaced: the same seed gives the same races.
        if (cl->fixedDt <= 0) cl->fixedDt = 1.0 / 60;
    }
    if (!runtime.HasScene(cl->scene)) {
        Log::Error("no scene with build index ", cl->scene);
        return 1;
    }
    runtime.LoadScene(cl->scene);

    using Clock = std::chrono::steady_clock;
    constexpr auto kFramePeriod = std::chrono::microseconds(16667);
    auto last = Clock::now();
    for (long frame = 0; !g_stop && !engine::App::QuitRequested() && (cl->frames < 0 || frame < cl->frames); ++frame) {
        float dt;
        if (cl->fixedDt > 0) {
            dt = static_cast<float>(cl->fixedDt);
        } else {
            // Real time: pace to about 60 frames per second rather than spin.
            std::this_thread::sleep_until(last + kFramePeriod);
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        if (window) window->PumpEvents();
        if (frame + 1 == cl->frames && !cl->screenshot.empty() && window) render->RequestScreenshot(cl->screenshot);
        runtime.Frame(dt);
    }
    Log::Info("stopped after ", runtime.Clock().frameCount, " frames");
    runtime.DestroyAll();
    engine::Http::Shutdown();
    engine::Haptics::Install(nullptr);
    return 0;
}
