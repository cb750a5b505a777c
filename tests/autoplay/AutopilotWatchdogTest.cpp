// The autopilot's watchdog over the real menu and race scenes: a screen that
// never offers the awaited button (a damaged template) ends the run with a
// failing status and a line naming the screen; a race longer than the limit does not.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/App.h"
#include "engine/platform/FakeAppServices.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTemplates.h"
#include "game/audio/SoundEmitter.h"
#include "game/autoplay/Autopilot.h"
#include "game/autoplay/HeadlessRace.h"
#include "game/content/dialogs/DialogPictures.h"
#include "game/content/equipment/EquipmentContent.h"
#include "game/content/land/LandContent.h"
#include "game/content/progress/ProgressPictures.h"
#include "game/progress/PlayerData.h"
#include "game/progress/ProgressUiTypes.h"
#include "game/race/GameCentral.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/RaceScene.h"
#include "game/screens/ScreenTypes.h"
#include "game/toolkit/ToolkitUiTypes.h"
#include "tests/scenes/WholeGameSupport.h"

namespace {

using namespace engine;
using game::Autopilot;
using game::GameCentral;

constexpr float kWatchDt = 1.0f / 30;

class AutopilotWatchdog : public ::testing::Test {
protected:
    Runtime rt;
    Autopilot* pilot = nullptr;
    std::vector<std::string> lines;

    void SetUp() override {
        whole_game_test::InstallFreshApp(1080, 1920);
        whole_game_test::RegisterGame(rt, std::make_shared<InputSystem>());
        whole_game_test::RegisterScenes(rt);
        Random::Seed(20261225);
    }
    void TearDown() override {
        whole_game_test::ClearGame(rt);
    }

    void StartPilot(int races) {
        rt.LoadScene(game::kMenuSceneIndex);
        GameObject* host = GameObject::Create("Autopilot");
        host->MarkPersistent();
        pilot = host->AddComponent<Autopilot>();
        pilot->races = races;
        pilot->output = [this](const std::string& line) { lines.push_back(line); };
    }

    // Game seconds until the app is asked to quit; negative when it never is.
    double RunToQuit(float limit) {
        for (int i = 0, n = static_cast<int>(limit / kWatchDt); i < n && !App::QuitRequested(); ++i) rt.Frame(kWatchDt);
        return App::QuitRequested() ? Time::Now() : -1;
    }
};

struct DamagedScreen {
    const char* broken; // the template that loads as nothing
    const char* screen;
    const char* awaited;
};

void PrintTo(const DamagedScreen& c, std::ostream* out) { *out << c.broken; }

class AutopilotWatchdogDamaged : public AutopilotWatchdog, public ::testing::WithParamInterface<DamagedScreen> {};

// The template as a broken asset file leaves it: the loader gives nothing, and
// the scene carries on without its screen, so the awaited button never comes.
TEST_P(AutopilotWatchdogDamaged, EndsTheRunNamingTheScreen) {
    const DamagedScreen& c = GetParam();
    Resources::RegisterPrefab(c.broken, []() -> GameObject* { return nullptr; });
    LogCapture log;
    StartPilot(1);
    const double quitAt = RunToQuit(3 * Autopilot::StuckLimit);
    ASSERT_GE(quitAt, 0) << "the run never ended";
    EXPECT_GE(quitAt, Autopilot::StuckLimit);
    EXPECT_LT(quitAt, Autopilot::StuckLimit + 10);
    EXPECT_EQ(Autopilot::ExitStatus(), Autopilot::StuckExitStatus);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.screen)) << c.screen;
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("waiting for \"") + c.awaited + "\""));
    EXPECT_TRUE(lines.empty()) << "no race was run, none reported";
}

INSTANTIATE_TEST_SUITE_P(Templates, AutopilotWatchdogDamaged,
                         ::testing::Values(DamagedScreen{"MainUI", "stuck on the menu", "RaceButton"},
                                           DamagedScreen{"UICanvas", "stuck on the race grid", "StartButton"}),
                         [](const ::testing::TestParamInfo<DamagedScreen>& info) { return std::string(info.param.broken); });

// The limit counts time without progress, not the length of a race: riding a
// track twice the limit long is progress all the way.
TEST_F(AutopilotWatchdog, ALongRaceIsNotStuck) {
    LogCapture log;
    StartPilot(1);
    // Long enough that the ride alone, from start to finish, outlasts the limit.
    for (int i = 0; i < 600 && GameCentral::CurrentGameState() != game::GameState::Playing; ++i) rt.Frame(kWatchDt);
    ASSERT_EQ(GameCentral::CurrentGameState(), game::GameState::Playing);
    GameCentral::GameDistance = 2000;
    const double startedAt = Time::Now();
    ASSERT_GE(RunToQuit(6 * Autopilot::StuckLimit), 0) << "the race never finished";
    ASSERT_EQ(lines.size(), 2u) << "one race line and the summary";
    ASSERT_EQ(pilot->Records().size(), 1u);
    EXPECT_GT(pilot->Records()[0].time, Autopilot::StuckLimit) << "the race was not long enough to show anything";
    EXPECT_GT(Time::Now() - startedAt, Autopilot::StuckLimit);
    EXPECT_EQ(Autopilot::ExitStatus(), 0);
    EXPECT_FALSE(log.Contains("stuck on"));
}

} // namespace
