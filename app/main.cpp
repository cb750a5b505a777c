// motodrum: the game's executable. Parses the command line, sets up the engine
// and the game, then runs frames until told to stop.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/AllocatorTuning.h"
#include "app/CommandLine.h"
#include "app/FramePacer.h"
#include "app/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Haptics.h"
#include "engine/audio/SdlHapticsBackend.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/App.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DesktopAppServices.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/Http.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/QueuedAnalytics.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/render/WindowStarter.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTemplates.h"
#include "game/GameSetup.h"
#include "game/autoplay/Autopilot.h"
#include "game/content/pictures/PictureBook.h"
#include "game/scenes/DesktopKeys.h"
#include "game/scenes/MenuScene.h"

namespace {
// The signal that asked us to stop, 0 while none has: the loop ends, the game
// shuts down as on quit, and the exit status is the conventional 128 + signal.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int signal) {
    g_stop = signal;
    // A second one while shutting down is not asked twice: it ends the process at once.
    std::signal(signal, SIG_DFL);
}

// Exit statuses besides 0 (done), 2 (bad command line) and 128 + N (signal N).
constexpr int kExitDataFolderInUse = 4;
} // namespace

namespace {

// Mesa's software renderer threads: one per core up to 8. The first frame (a full
// screen of layers) drew ~10 ms sooner with 8 than with 4 (11 interleaved launches),
// for 0.3 MiB more peak memory; the race is measured at 2 (LP_NUM_THREADS=2).
std::string RendererThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::to_string(cores == 0 ? 4u : std::min(cores, 8u));
}
// The window has no depth buffer of its own: every 3D view draws into the scene
// buffer and is copied in by one quad. With a depth buffer bound, llvmpipe never
// takes its linear path for anything drawn into the window, and the race's stretch
// of its half-size 3D view costs ~12 ms a frame instead of ~6.5 (and 8 MiB). The
// price is the first frame's showcase going through the scene buffer at full size.
constexpr bool kWindowDepthBuffer = false;

long long UnixMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Anything under the player's hand this frame (keeps the frame rate up).
bool InputActive(engine::Vector2& lastMouse) {
    const engine::Vector2 mouse = engine::Input::MousePosition();
    const bool moved = mouse.x != lastMouse.x || mouse.y != lastMouse.y;
    lastMouse = mouse;
    return moved || engine::Input::TouchCount() > 0 || engine::Input::AnyKey();
}

} // namespace

int main(int argc, char** argv) {
    app::TuneAllocator();
    const auto started = std::chrono::steady_clock::now();
    auto sinceStart = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count(); };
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
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    // One game per data folder: two would each overwrite what the other saved.
    std::unique_ptr<engine::DataFolderLock> folderLock;
    std::string lockProblem;
    const std::filesystem::path dataFolder = engine::App::PersistentDataPath();
    switch (engine::DataFolderLock::Take(dataFolder, folderLock, lockProblem)) {
    case engine::DataFolderLock::Outcome::Taken:
        // No one else can be writing here now: what a killed write left behind goes.
        engine::RemoveStaleTemporaries(dataFolder);
        break;
    case engine::DataFolderLock::Outcome::HeldElsewhere:
        std::fprintf(stderr, "motodrum: the data folder %s is in use by %s; only one game may use it at a time\n",
                     dataFolder.c_str(), lockProblem.c_str());
        return kExitDataFolderInUse;
    case engine::DataFolderLock::Outcome::Unavailable:
        Log::Warning("App: the data folder cannot be locked (", lockProblem,
                     "); running on, but a second game on it would overwrite this one's saves");
        break;
    }
    // The audio device opens after the first frame (the mixer's libraries and the
    // device would hold it back), once the window's thread has started SDL's video:
    // SDL starts one subsystem at a time.
    auto audio = std::make_shared<engine::AudioSystem>(
        engine::AudioSettings{.forceNull = cl->headless, .openLater = !cl->headless});
    engine::Prefs::Install(std::make_unique<engine::SqlitePreferenceStore>(engine::App::PersistentDataPath()));
    engine::Analytics::Install(std::make_unique<engine::QueuedAnalytics>(
        engine::QueuedAnalyticsOptions::FromSettings(engine::App::PersistentDataPath())));

    // Pictures painted in code are kept between launches in the data folder.
    game::PictureBook::UseCache(engine::App::PersistentDataPath() / "cache" / "pictures");

    // Every thread of the start-up begins here, before any of them loads a library:
    // while the loader maps one (Mesa's driver: tens of milliseconds) no thread can
    // start, glibc holding its TLS lock. The pictures the last launch's first frame
    // used are read ahead; the HTTP client's workers are made now rather than by the
    // first scene's requests; the window is made on a thread of its own while the
    // content, the first scene and its pictures are set up here (the first frame
    // waits for it), and the GL driver loads beside it once SDL's video has started.
    std::shared_ptr<engine::Window> window;
    std::optional<engine::GlDriverPreload> driverPreload; // outlives the window's thread, which calls it
    std::unique_ptr<engine::WindowStarter> windowStarter;
    // Reading the first screen's pictures ahead holds them all at once; reading each
    // at its upload holds one at a time and was as fast, so it is off unless set.
    const bool readAhead = engine::Settings::GetBool("engine", "pictureReadAhead", false);
    if (!cl->headless) {
        // The environment is set before any thread starts (setenv is not safe beside getenv).
        // Mesa's software renderer starts a thread per core; past 8 they add memory
        // (stacks, tile buffers) and little speed at these frame sizes. The player's own
        // setting wins.
        setenv("LP_NUM_THREADS", RendererThreads().c_str(), 0);
        // The game reads keys, never typed text, yet SDL opens an X input method, for
        // which Xlib parses the locale's whole Compose table (thousands of lines, 10-20 ms
        // of the window's start) for sequences nothing here reads. An empty table leaves
        // every key event as it was. A player's own XCOMPOSEFILE wins.
        setenv("XCOMPOSEFILE", "/dev/null", 0);
        if (readAhead) game::PictureBook::ReadAheadFirstScreen(2);
        engine::Http::Install(std::make_unique<engine::CurlHttpClient>());
        // The driver loads once SDL's video has started on the window's thread (both take
        // the loader's lock, SDL's part is short but would wait for all of the driver's),
        // or after 50 ms at the latest.
        driverPreload.emplace(std::chrono::milliseconds(50));
        windowStarter = std::make_unique<engine::WindowStarter>(
            engine::WindowOptions{.width = cl->width, .height = cl->height, .vsync = cl->fixedDt <= 0, .depthBuffer = kWindowDepthBuffer},
            [&driverPreload] { driverPreload->Go(); });
    }
    // Nothing draws in a headless run: pictures are made only if code reads them.
    if (cl->headless) game::PictureBook::MakeWhenRead(true);

    engine::Runtime runtime;
    // Systems are called in this order within each frame phase: input, then the UI's
    // pointer events; physics in the fixed steps; the UI lays out and builds its draw
    // list before the renderer draws it.
    runtime.AddSystem(std::make_shared<engine::InputSystem>());
    auto ui = std::make_shared<engine::UiSystem>();
    runtime.AddSystem(ui);
    runtime.AddSystem(std::make_shared<engine::PhysicsWorld>());
    runtime.AddSystem(audio);

    std::shared_ptr<engine::RenderSystem> render;
    if (!cl->headless) {
        render = std::make_shared<engine::RenderSystem>(std::function<std::shared_ptr<engine::Window>()>(
            [&windowStarter, &window] { return window = windowStarter->Take(); }));
        // The first frame has nothing to keep: straight into the window, without making the kept frame first.
        render->DrawNextWholeFrameStraight();
    } else {
        render = std::make_shared<engine::RenderSystem>();
    }
    render->SetUiDrawListProvider([ui] { return &ui->DrawList(); });
    ui->SetDrawListWanted(!cl->headless); // nothing would draw it
    {
        // The race's 3D view may draw below the screen's resolution (a software renderer on few cores).
        const double scale = engine::Settings::GetDouble("engine", "sceneScale", 1.0);
        if (!(scale >= 0.25 && scale <= 1.0))
            Log::Warning("settings: engine sceneScale ", scale, " is outside 0.25..1; the 3D view draws at full size");
        else
            render->SetSceneScale(static_cast<float>(scale));
    }
    runtime.AddSystem(render);
    engine::UiTemplates::RegisterAll();
    if (cl->seed) engine::Random::Seed(*cl->seed);
    game::RegisterGame(runtime, {cl->headless, cl->autoplay, cl->races, cl->autoplayShop});
    if (cl->autoplay) {
        game::StartAutoplay(runtime, cl->races, cl->autoplayShop);
        // Repeatable and unpaced: the same seed gives the same races.
        if (cl->fixedDt <= 0) cl->fixedDt = 1.0 / 60;
    }
    Log::Info("startup: game registered ", sinceStart(), " ms after main");
    if (!runtime.HasScene(cl->scene)) {
        Log::Error("no scene with build index ", cl->scene);
        return 1;
    }
    runtime.LoadScene(cl->scene);
    Log::Info("startup: scene built ", sinceStart(), " ms after main");

    using Clock = std::chrono::steady_clock;
    FramePacer pacer;
    FrameStats stats;
    engine::Vector2 lastMouse{};
    bool firstFrameLogged = false, tapsLogged = false;
    auto last = Clock::now();
    for (long frame = 0; !g_stop && !engine::App::QuitRequested() && (cl->frames < 0 || frame < cl->frames); ++frame) {
        float dt;
        if (cl->fixedDt > 0) {
            dt = static_cast<float>(cl->fixedDt);
        } else {
            // Real time: pace to about 60 frames per second (30 on an idle menu) rather than spin.
            // A resting menu sleeps longer but wakes on the first event.
            if (pacer.Resting() && window) {
                const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(last + pacer.Period() - Clock::now());
                window->WaitForEvent(static_cast<int>(wait.count()));
            } else {
                std::this_thread::sleep_until(last + pacer.Period());
            }
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        if (window) window->PumpEvents();
        if (frame + 1 == cl->frames && !cl->screenshot.empty() && !cl->headless) render->RequestScreenshot(cl->screenshot);
        const auto frameStart = Clock::now();
        runtime.Frame(dt);
        const double frameMs = std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
        pacer.Note(InputActive(lastMouse), runtime.ActiveSceneIndex() == 0, dt);
        game::SetShowcaseResting(pacer.Resting());
        // Start-up moments, with wall-clock stamps for the process benchmark.
        if (!firstFrameLogged) {
            firstFrameLogged = true;
            Log::Info("startup: first frame at unix_ms=", UnixMillis(), " (", sinceStart(), " ms after main)");
            if (windowStarter) {
                window = windowStarter->Take(); // already taken by the first frame unless it drew nothing
                Log::Info("startup: window ready ",
                          std::chrono::duration<double, std::milli>(windowStarter->ReadyAt() - started).count(),
                          " ms after main (made meanwhile; the first frame waited ", windowStarter->WaitedMs(),
                          " ms for it)");
                if (!window) {
                    Log::Warning("no window could be made; running headless");
                    ui->SetDrawListWanted(false);
                }
                if (window) engine::Haptics::Install(std::make_unique<engine::SdlHapticsBackend>());
                driverPreload.reset();
                if (!cl->screenshot.empty() && !window) Log::Warning("--screenshot needs a window; none will be written");
            }
            // What the first screen needed is painted; the rest goes to the cache off the main thread.
            const game::PictureStats pictures = game::PictureBook::Stats();
            Log::Info("startup: pictures for the first frame: ", pictures.fromCache, " read from the cache (",
                      pictures.readAhead, " of them ahead), ", pictures.painted, " painted");
            if (window) {
                if (readAhead) game::PictureBook::NoteFirstScreen();
                game::PictureBook::PaintRestInBackground(2);
            }
        }
        if (!tapsLogged && runtime.ActiveSceneIndex() == 0 && game::DesktopKeys::FocusedButton()) {
            tapsLogged = true;
            Log::Info("startup: menu accepts taps at unix_ms=", UnixMillis(), " (", sinceStart(), " ms after main)");
        }
        audio->OpenDevice(); // after the first frame (only the first call opens it), before the music starts
        if (cl->bench) {
            const std::string report = stats.Add(runtime.ActiveSceneIndex(), frameMs, sinceStart() / 1000);
            if (!report.empty()) Log::Info(report);
        }
    }
    if (cl->bench)
        if (const std::string report = stats.Flush(); !report.empty()) Log::Info(report);
    const int stopSignal = g_stop;
    Log::Info("stopped after ", runtime.Clock().frameCount, " frames",
              stopSignal ? " on signal " + std::to_string(stopSignal) : std::string());
    game::PictureBook::StopBackground();
    runtime.DestroyAll();
    engine::Prefs::Save();
    // Its uploader stops before HTTP does; what it had not sent stays queued for the next run.
    engine::Analytics::Install(nullptr);
    engine::Http::Shutdown();
    engine::Haptics::Install(nullptr);
    if (stopSignal) return 128 + stopSignal;
    return cl->autoplay ? game::Autopilot::ExitStatus() : 0;
}
