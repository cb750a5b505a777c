// The race scene as the game builds it, drawn through the real window path
// (SDL's offscreen driver) at 1080 x 1920: the start swoop, the tap hint once
// the controls are handed over, the speed lines of a boost and the prop hints,
// saved as PNGs in the build folder and checked in their named regions.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/App.h"
#include "engine/platform/Prefs.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTemplates.h"
#include "game/audio/SoundEmitter.h"
#include "game/autoplay/HeadlessRace.h"
#include "game/content/dialogs/DialogPictures.h"
#include "game/content/equipment/EquipmentContent.h"
#include "game/content/land/LandContent.h"
#include "game/content/progress/ProgressPictures.h"
#include "game/progress/ProgressUiTypes.h"
#include "game/race/CameraControl.h"
#include "game/race/GameCentral.h"
#include "game/riders/EngineBasic.h"
#include "game/riders/GamePlayer.h"
#include "game/scenes/RaceScene.h"
#include "game/screens/DialogAlert.h"
#include "game/screens/ScreenTypes.h"
#include "game/toolkit/ToolkitUiTypes.h"

namespace {

using namespace engine;
using game::GameCentral;

constexpr int kWidth = 1080, kHeight = 1920;

// The fixture builds the complete race scene once per test. When SetUp skips, render is still null
// and nothing has been registered, yet TearDown runs all the same and has to cope with that.
class RaceCameraScreenshot : public ::testing::Test {
protected:
    Runtime rt;
    std::shared_ptr<Window> window;
    std::shared_ptr<RenderSystem> render;
    std::shared_ptr<UiSystem> ui = std::make_shared<UiSystem>();

    void SetUp() override {
        {
            // Captures what window creation logs, so a machine without a GL context skips quietly.
            // The capture ends with this block, before the scene is built.
            LogCapture quiet;
            window = Window::Create({.title = "race camera", .width = kWidth, .height = kHeight, .resizable = false,
                                     .vsync = false, .hidden = true});
        }
        if (!window) GTEST_SKIP() << "no GL context";
        // The regions below are fixed pixel positions, so they hold only if the drawable really
        // has the requested size.
        if (window->DrawableWidth() != kWidth || window->DrawableHeight() != kHeight)
            GTEST_SKIP() << "the window is " << window->DrawableWidth() << " x " << window->DrawableHeight();
        App::Install(nullptr);
        Prefs::Install(nullptr);
        App::SetScreenSize(kWidth, kHeight);
        // GameCentral and SoundEmitter keep static state between tests, so both are reset here and
        // again in TearDown.
        GameCentral::Reset();
        game::SoundEmitter::Reset();
        rt.AddSystem(std::make_shared<InputSystem>());
        rt.AddSystem(ui);
        rt.AddSystem(std::make_shared<PhysicsWorld>());
        rt.AddSystem(std::make_shared<AudioSystem>(AudioSettings{.forceNull = true}));
        render = std::make_shared<RenderSystem>(window);
        // The provider captures the fixture and reads the UI's draw list at the time of drawing,
        // so ui must outlive render's last frame.
        render->SetUiDrawListProvider([this] { return &ui->DrawList(); });
        // Not a system: only the shots are drawn, so seconds of race run quickly on a software renderer.
        game::RegisterDialogPictures();
        game::RegisterToolkitUiTypes();
        game::RegisterScreenTypes();
        game::RegisterProgressPictures();
        game::RegisterProgressUiTypes();
        game::RegisterRaceContent();
        game::RegisterLandContent();
        game::RegisterEquipmentContent();
        game::HeadlessRace::RegisterSilentClips();
        // Templates, content and types are registered before the scene is loaded, so that building
        // it can find them. A zero here is fatal and keeps the test body from running.
        ASSERT_GT(UiTemplates::RegisterAll(), 0);
        // Seeded before the scene is built, so that random choices, and with them the pictures,
        // repeat from run to run.
        Random::Seed(5);
        rt.RegisterScene(game::kRaceSceneIndex, "Race", game::BuildRaceScene);
        rt.LoadScene(game::kRaceSceneIndex);
        Run(0.1f);
    }
    void TearDown() override {
        // Scene objects go first, while the renderer and the shared state they may use still
        // exist. The renderer goes next, while the fixture still holds the window.
        rt.DestroyAll();
        render.reset();
        GameCentral::Reset();
        game::SoundEmitter::Reset();
        Resources::Clear();
        RenderSettings::Reset();
        Prefs::Install(nullptr);
        App::Install(nullptr);
    }

    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product that falls just short of a whole
        // number does not lose one: 0.45 s gives 27 frames.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) rt.Frame(1.0f / 60);
    }
    Image Shoot(const std::string& file) {
        // Draws the scene as it stands without advancing time. A failed save fails the test but
        // still returns the picture, so the pixel checks go on.
        render->DrawFrame();
        Image shot = render->ReadPixels();
        EXPECT_TRUE(shot.SavePng(std::string(MOTODRUM_TEST_BINARY_DIR) + "/" + file));
        return shot;
    }
    static Color At(const Image& image, int x, int yDown) { return image.GetPixel(x, yDown); }
    // Pixels of a band of rows (y down) that pass `keep`.
    template <class Pred> static int Count(const Image& shot, int x0, int y0, int x1, int y1, Pred keep) {
        // The right and bottom limits are exclusive, and each true result of keep adds 1.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += keep(At(shot, x, y));
        return n;
    }
    static float Brightness(const Image& shot, int x0, int y0, int x1, int y1) {
        // Sums the three channels without dividing by three, so pure white gives 3 and not 1. The
        // area must not be empty, since the sum is divided by its pixel count.
        float sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Color c = At(shot, x, y);
                sum += c.r + c.g + c.b;
            }
        return sum / static_cast<float>((x1 - x0) * (y1 - y0));
    }
    static game::CameraControl* Control() {
        return FindObjectOfType<game::CameraControl>();
    }
    static game::EngineBasic* HumanEngine() {
        game::GamePlayer* human = GameCentral::m_GamePlayer();
        return human ? human->m_Engine.Get() : nullptr;
    }
};

// The hint banners (662 x 158, centred 180 right of the middle and 330 above it)
// sit right of the standings column, between 551 and 709 pixels from the top.
constexpr int kBannerLeft = 540 + 180 - 331, kBannerRight = 540 + 180 + 331;
// The box spans x 389 to 1051 and is 662 x 158, or 104,596 pixels. The pixel thresholds below can
// be read against that: 30,000 is a bit under a third of it.
constexpr int kBannerTop = 960 - 330 - 79, kBannerBottom = 960 - 330 + 79;

TEST_F(RaceCameraScreenshot, SwoopThenTheTapHintAboveTheRiderFromBehind) {
    ASSERT_NE(Control(), nullptr);
    GameCentral::StartSpeedGame();
    Run(1.0f);
    Shoot("race-camera-swoop.png");
    // The approach runs at 3.5 units a second from 7, so after one second the distance is about
    // 3.5.
    EXPECT_LT(Control()->distance, 4);
    Run(2.0f);
    ASSERT_TRUE(Control()->useSlow) << "controls handed over";
    Image shot = Shoot("race-camera-tap-hint.png");
    const auto green = [](Color c) { return c.g > 0.5f && c.g > c.r + 0.2f && c.g > c.b + 0.2f; };
    EXPECT_GT(Count(shot, kBannerLeft, kBannerTop, kBannerRight, kBannerBottom, green), 30000) << "the green tap banner";
    const auto white = [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
    EXPECT_GT(Count(shot, kBannerLeft, kBannerTop, kBannerRight, kBannerBottom, white), 5000) << "its caption";
}

TEST_F(RaceCameraScreenshot, BoostDrawsSpeedLinesAtTheEdgesAndItsHint) {
    GameCentral::StartSpeedGame();
    Run(4.0f);
    // After 4 s the swoop is over and the camera follows at its normal distance, so this shot is a
    // fair baseline for the boosted one.
    Image calm = Shoot("race-camera-cruise.png");
    game::EngineBasic* engine = HumanEngine();
    ASSERT_NE(engine, nullptr);
    engine->AddSpeedUp(engine->PowerEngineSpeed);
    Run(0.45f);
    Image boosted = Shoot("race-camera-speed-lines.png");
    // The lines brighten the screen's edges and leave its middle (the rider) alone.
    EXPECT_GT(Brightness(boosted, 0, 1300, 120, 1800), Brightness(calm, 0, 1300, 120, 1800) + 0.08f);
    // The banner is still rising when the shot is taken, so the count runs from the top of the
    // screen down to the banner's resting place.
    const auto orange = [](Color c) { return c.r > 0.85f && c.g > 0.3f && c.g < 0.8f && c.b < 0.35f; };
    EXPECT_GT(Count(boosted, kBannerLeft, 0, kBannerRight, kBannerBottom, orange), 20000) << "the rising speed-up banner";
}

TEST_F(RaceCameraScreenshot, PropHintsEachShowTheirBanner) {
    GameCentral::StartSpeedGame();
    Run(4.0f);
    for (const char* name : {"UIAlertPropRetard", "UIAlertPropInvincible", "UIAlertPropInvincibleTime",
                             "UIAlertPropBubble"}) {
        SCOPED_TRACE(name);
        GameObject* hint = game::DialogAlert::GetCustomUI(name);
        ASSERT_NE(hint, nullptr);
        Run(0.2f);
        const Image shot = Shoot(std::string("race-camera-") + name + ".png");
        // Measures the spread between the strongest and weakest channel, so one test serves
        // banners of different colours: (0.9, 0.6, 0.2) spreads 0.7 and passes, any grey spreads
        // 0.
        const auto saturated = [](Color c) {
            return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 0.45f;
        };
        EXPECT_GT(Count(shot, kBannerLeft, 0, kBannerRight, kBannerBottom, saturated), 25000);
        // Gives this hint time to pass before the next one is called up, as its colours would
        // count toward the next shot too.
        Run(1.0f);
    }
}

TEST_F(RaceCameraScreenshot, FinishTurnsToTheCloseThreeQuarterView) {
    GameCentral::StartSpeedGame();
    Run(4.0f);
    GameCentral::ChangeGameState(game::GameState::GameOver);
    // Closing from 7 to 3 at 2 units a second takes 2 s; the extra half second is margin.
    Run(2.5f);
    Shoot("race-camera-finish.png");
    EXPECT_FLOAT_EQ(Control()->distance, 3);
}

} // namespace
