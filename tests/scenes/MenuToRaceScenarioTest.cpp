// A player's whole round headless, by taps on the named buttons: consent, the
// menu's race button, the grid's start button, a race driven by the autopilot's
// finger with a fixed frame time and seed, the results' cancel button once it
// shows, then the back button to the menu.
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
#include "engine/platform/FakeAppServices.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTemplates.h"
#include "game/ads/AdsEvents.h"
#include "game/ads/DummyNativeAds.h"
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
using game::GameCentral;
using game::GameState;

constexpr float kDt = 1.0f / 60;

class MenuToRace : public ::testing::Test {
protected:
    Runtime rt;
    std::shared_ptr<InputSystem> input = std::make_shared<InputSystem>();

    void SetUp() override {
        whole_game_test::InstallFreshApp(1080, 1920);
        whole_game_test::RegisterGame(rt, input);
        whole_game_test::RegisterScenes(rt);
        Random::Seed(20261223);
    }
    void TearDown() override {
        whole_game_test::ClearGame(rt);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(kDt);
    }
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kDt); i < n; ++i) {
            if (done()) return true;
            rt.Frame(kDt);
        }
        return done();
    }

    // The first node of that name that is shown, anywhere in the loaded objects.
    static GameObject* Shown(const std::string& name) {
        for (const auto& object : Runtime::Current()->Objects())
            if (object->Name() == name && object->ActiveInHierarchy() && !object->DestroyRequested()) return object.get();
        return nullptr;
    }
    static bool IsShown(const std::string& name) { return Shown(name) != nullptr; }

    // A finger tap at the centre of the named node's screen rectangle.
    void Tap(const std::string& name) {
        GameObject* node = Shown(name);
        ASSERT_NE(node, nullptr) << name;
        UiSystem::LayoutAll();
        const Vector2 p = node->GetComponent<RectTransform>()->ScreenBounds().Center();
        input->InjectTouch(0, TouchAction::Down, p);
        rt.Frame(kDt);
        input->InjectTouch(0, TouchAction::Up, p);
        rt.Frame(kDt);
    }
};

TEST_F(MenuToRace, APlayerGoesFromTheMenuThroughARaceAndBackByTaps) {
    rt.LoadScene(game::kMenuSceneIndex);
    Frames(2);
    ASSERT_TRUE(IsShown("UIServerPrivacy"));
    Tap("AgreeButton");
    Frames(1);
    EXPECT_FALSE(IsShown("UIServerPrivacy"));

    Tap("RaceButton");
    ASSERT_TRUE(RunUntil([&] { return rt.ActiveSceneIndex() == game::kRaceSceneIndex && IsShown("StartButton"); }, 5));
    EXPECT_EQ(GameCentral::CurrentGameState(), GameState::Preparation);
    EXPECT_TRUE(IsShown("UIPreparation"));
    EXPECT_FALSE(IsShown("UIGameOver"));

    Tap("StartButton");
    EXPECT_EQ(GameCentral::CurrentGameState(), GameState::Playing);
    EXPECT_FALSE(IsShown("UIPreparation"));
    // The autopilot's finger races; the results are ours to press.
    GameObject* pilot = GameObject::Create("Autopilot");
    pilot->AddComponent<game::Autopilot>()->output = [](const std::string&) {};
    ASSERT_TRUE(RunUntil([] { return GameCentral::CurrentGameState() == GameState::GameOver; }, 120));
    Destroy(pilot);
    ASSERT_TRUE(RunUntil([&] { return IsShown("GameOverButtonCancel"); }, 10));
    EXPECT_TRUE(IsShown("UIGameOver"));
    EXPECT_NE(IsShown("Win"), IsShown("Failed"));
    EXPECT_GT(game::PlayerData::GoldCount(), 0);

    Tap("GameOverButtonCancel");
    ASSERT_TRUE(RunUntil([] { return GameCentral::CurrentGameState() == GameState::Preparation; }, 2));
    ASSERT_TRUE(RunUntil([&] { return IsShown("StartButton"); }, 3));
    EXPECT_FALSE(IsShown("UIGameOver"));
    // The loading cover fades itself out before the grid takes taps again.
    ASSERT_TRUE(RunUntil([&] { return !IsShown("LoadingOverlay"); }, 5));

    Tap("BackButton");
    ASSERT_TRUE(RunUntil([&] { return rt.ActiveSceneIndex() == game::kMenuSceneIndex && IsShown("RaceButton"); }, 3));
    EXPECT_FALSE(IsShown("UIServerPrivacy"));
    EXPECT_EQ(Prefs::GetInt("UserAgreePrivacy"), 1);
}

// From the second launch on the start-up splash can stand over a consent page that
// was never agreed to; the splash takes the taps, so the autopilot must clear it
// before it can agree and race.
TEST_F(MenuToRace, TheAutopilotClearsASplashOverTheConsentPageThenAgreesAndRaces) {
    using Plume::Mob::Internal::Ads::AdsEvents;
    rt.LoadScene(game::kMenuSceneIndex);
    Frames(2);
    ASSERT_TRUE(IsShown("UIServerPrivacy"));
    int splashEnded = 0;
    const auto completed = AdsEvents::OnSplashCompletedEvent.Add([&] { ++splashEnded; });
    const auto failed = AdsEvents::OnSplashFailedEvent.Add([&](const std::string&) { ++splashEnded; });
    Plume::Mob::Internal::Ads::DummyNativeAds::GetInstance()->ShowSplashAd("splash");
    Frames(2);

    GameObject* pilot = GameObject::Create("Autopilot");
    pilot->AddComponent<game::Autopilot>()->output = [](const std::string&) {};
    pilot->MarkPersistent();
    const bool raced = RunUntil([] { return Runtime::Current()->ActiveSceneIndex() == game::kRaceSceneIndex; }, 20);
    AdsEvents::OnSplashCompletedEvent.Remove(completed);
    AdsEvents::OnSplashFailedEvent.Remove(failed);
    EXPECT_TRUE(raced);
    EXPECT_EQ(splashEnded, 1);
    EXPECT_EQ(Prefs::GetInt("UserAgreePrivacy"), 1);
}

} // namespace
