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
    std::vector<game::RaceRecord> records;
    bool finished = false;
};

// The whole game as `--autoplay --races 1` builds it, on a screen of that size.
// `unseen`: as a headless run, which leaves out what only the picture needs.
SizedRun RaceOnceAt(int width, int height, std::uint64_t seed, bool unseen = false) {
    whole_game_test::InstallFreshApp(width, height);
    SizedRun run;
    Runtime rt;
    rt.SetUnseen(unseen);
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
    run.records = pilot->Records();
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

// The lens clearance, the riders' poses, the wheels and the steering trace are left
// out when nothing looks; none of them may reach the race. Compared to the last bit,
// not as the report rounds it: a skipped pose feeding a collider would drift unseen.
TEST(AutopilotScreenSize, LeavingOutWhatOnlyThePictureNeedsPlaysTheSameRaceToTheLastBit) {
    constexpr std::uint64_t seed = 20261225;
    const SizedRun seen = RaceOnceAt(540, 960, seed, false);
    const SizedRun unseen = RaceOnceAt(540, 960, seed, true);
    ASSERT_TRUE(seen.finished);
    ASSERT_TRUE(unseen.finished);
    ASSERT_EQ(seen.records.size(), 1u);
    ASSERT_EQ(unseen.records.size(), 1u);
    const game::RaceRecord& a = seen.records[0];
    const game::RaceRecord& b = unseen.records[0];
    EXPECT_EQ(a.time, b.time);
    for (size_t i = 0; i < a.z.size(); ++i) EXPECT_EQ(a.z[i], b.z[i]) << "rider " << i;
    EXPECT_EQ(a.pickups, b.pickups);
    EXPECT_EQ(a.winner, b.winner);
    EXPECT_EQ(a.humanPosition, b.humanPosition);
    EXPECT_EQ(unseen.lines, seen.lines);
}

} // namespace
