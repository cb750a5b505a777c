// One seed, one race: the autopilot's report must not depend on the window. The
// same menu-to-results run is played on the headless default screen and on two
// window sizes of other widths and shapes, each in a fresh runtime.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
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
#include "game/equipment/ReadWriteEquipsData.h"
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

struct SizedRun {
    std::vector<std::string> lines;
    bool finished = false;
};

// The whole game as `--autoplay --races 1` builds it, on a screen of that size.
SizedRun RaceOnceAt(int width, int height, std::uint64_t seed) {
    whole_game_test::InstallFreshApp(width, height);
    SizedRun run;
    Runtime rt;
    whole_game_test::RegisterGame(rt, std::make_shared<InputSystem>());
    game::ReadWriteEquipsData::Initialize();
    whole_game_test::RegisterScenes(rt);
    Random::Seed(seed);
    rt.LoadScene(game::kMenuSceneIndex);
    GameObject* host = GameObject::Create("Autopilot");
    host->MarkPersistent();
    auto* pilot = host->AddComponent<game::Autopilot>();
    pilot->races = 1;
    pilot->output = [&run](const std::string& line) { run.lines.push_back(line); };
    for (int frame = 0; frame < 240 * 60 && !App::QuitRequested(); ++frame) rt.Frame(game::HeadlessRace::FrameTime);
    run.finished = App::QuitRequested();
    whole_game_test::ClearGame(rt);
    return run;
}

TEST(AutopilotScreenSize, OneSeedGivesTheSameReportHeadlessAndInWindowsOfAnySize) {
    constexpr std::uint64_t seed = 20261225;
    const SizedRun headless = RaceOnceAt(540, 960, seed); // the size a headless run reports
    ASSERT_TRUE(headless.finished);
    ASSERT_FALSE(headless.lines.empty());
    struct Window {
        int width, height;
    };
    for (const Window w : {Window{1080, 1920}, Window{720, 1600}}) {
        const SizedRun windowed = RaceOnceAt(w.width, w.height, seed);
        ASSERT_TRUE(windowed.finished) << w.width << "x" << w.height;
        EXPECT_EQ(windowed.lines, headless.lines) << w.width << "x" << w.height;
    }
}

} // namespace
