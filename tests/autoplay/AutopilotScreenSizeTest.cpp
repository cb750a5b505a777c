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

namespace {

using namespace engine;

struct SizedRun {
    std::vector<std::string> lines;
    bool finished = false;
};

// The whole game as `--autoplay --races 1` builds it, on a screen of that size.
SizedRun RaceOnceAt(int width, int height, std::uint64_t seed) {
    auto services = std::make_unique<FakeAppServices>();
    services->screenWidth = width;
    services->screenHeight = height;
    App::Install(std::move(services));
    Prefs::Install(nullptr);
    game::PlayerData::ResetCache();
    game::GameCentral::Reset();
    game::SoundEmitter::Reset();
    SizedRun run;
    {
        Runtime rt;
        rt.AddSystem(std::make_shared<InputSystem>());
        rt.AddSystem(std::make_shared<UiSystem>());
        rt.AddSystem(std::make_shared<PhysicsWorld>());
        rt.AddSystem(std::make_shared<AudioSystem>(AudioSettings{.forceNull = true}));
        game::HeadlessRace::RegisterSilentClips();
        game::RegisterDialogPictures();
        game::RegisterToolkitUiTypes();
        game::RegisterScreenTypes();
        game::RegisterProgressPictures();
        game::RegisterProgressUiTypes();
        game::RegisterRaceContent();
        game::RegisterLandContent();
        game::RegisterEquipmentContent();
        game::RegisterMenuContent();
        UiTemplates::RegisterAll();
        game::ReadWriteEquipsData::Initialize();
        rt.RegisterScene(game::kMenuSceneIndex, "Menu", game::BuildMenuScene);
        rt.RegisterScene(game::kRaceSceneIndex, "Race", game::BuildRaceScene);
        Random::Seed(seed);
        rt.LoadScene(game::kMenuSceneIndex);
        GameObject* host = GameObject::Create("Autopilot");
        host->MarkPersistent();
        auto* pilot = host->AddComponent<game::Autopilot>();
        pilot->races = 1;
        pilot->output = [&run](const std::string& line) { run.lines.push_back(line); };
        for (int frame = 0; frame < 240 * 60 && !App::QuitRequested(); ++frame) rt.Frame(game::HeadlessRace::FrameTime);
        run.finished = App::QuitRequested();
        rt.DestroyAll();
    }
    game::GameCentral::Reset();
    game::SoundEmitter::Reset();
    Resources::Clear();
    game::PlayerData::ResetCache();
    Prefs::Install(nullptr);
    App::Install(nullptr);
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
