// The store as the player reaches it: the menu scene's 商店 button opens it by
// name, a purchase moves the counters in both top bars, Escape's button closes it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/App.h"
#include "engine/platform/FakeAppServices.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTemplates.h"
#include "game/audio/SoundEmitter.h"
#include "game/autoplay/HeadlessRace.h"
#include "game/content/dialogs/DialogPictures.h"
#include "game/content/equipment/EquipmentContent.h"
#include "game/content/progress/ProgressPictures.h"
#include "game/progress/CryptoPrefs.h"
#include "game/progress/PlayerData.h"
#include "game/progress/ProgressUiTypes.h"
#include "game/progress/UIStore.h"
#include "game/race/GameCentral.h"
#include "game/scenes/DesktopKeys.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/RaceScene.h"
#include "game/screens/ScreenTypes.h"
#include "game/toolkit/ToolkitUiTypes.h"
#include "tests/platform/PlatformTestSupport.h"

namespace {

using namespace engine;
using game::PlayerData;

// Runs the real menu scene on a headless runtime. SetUp installs the fake platform and registers
// everything the scene is built from, and the test then plays by finger taps and reads the
// counters as text.
class StoreFromTheMenu : public ::testing::Test {
protected:
    Runtime rt;
    // The fixture keeps its own pointer to the input system it hands to the runtime, so Tap can
    // inject touches into it.
    std::shared_ptr<InputSystem> input = std::make_shared<InputSystem>();
    platform_test::TempDir dir;

    void SetUp() override {
        auto services = std::make_unique<FakeAppServices>();
        services->screenWidth = 1080;
        services->screenHeight = 1920;
        // Saved files go to a temporary folder owned by the fixture, so runs do not share data.
        services->dataPath = dir.Path();
        App::Install(std::move(services));
        Prefs::Install(nullptr);
        Prefs::SetInt("UserAgreePrivacy", 1); // past the consent page
        PlayerData::ResetCache();
        // These are process-wide states that outlive a Runtime. They are reset both here and in
        // TearDown, so that test order does not matter.
        game::GameCentral::Reset();
        game::SoundEmitter::Reset();
        rt.AddSystem(input);
        rt.AddSystem(std::make_shared<UiSystem>());
        // The null device is forced, so the test needs no sound hardware.
        rt.AddSystem(std::make_shared<AudioSystem>(AudioSettings{.forceNull = true}));
        game::HeadlessRace::RegisterSilentClips();
        game::RegisterDialogPictures();
        game::RegisterToolkitUiTypes();
        game::RegisterScreenTypes();
        game::RegisterProgressPictures();
        game::RegisterProgressUiTypes();
        game::RegisterRaceContent();
        game::RegisterEquipmentContent();
        game::RegisterMenuContent();
        UiTemplates::RegisterAll();
        // This only registers the scene builder. Nothing is built until the test calls LoadScene,
        // which leaves it room to set the balance first.
        rt.RegisterScene(game::kMenuSceneIndex, "Menu", game::BuildMenuScene);
    }
    void TearDown() override {
        // Objects are destroyed first, while preferences, resources and platform services are
        // still in place for any cleanup they do.
        rt.DestroyAll();
        game::GameCentral::Reset();
        game::SoundEmitter::Reset();
        PlayerData::ResetCache();
        Resources::Clear();
        Prefs::Install(nullptr);
        App::Install(nullptr);
    }

    // The first shown object of that name, anywhere in the loaded objects.
    static GameObject* Shown(const std::string& name) {
        // Hidden objects and those already marked for destruction are passed over, since they can
        // still be in the list under the same name.
        for (const auto& object : Runtime::Current()->Objects())
            if (object->Name() == name && object->ActiveInHierarchy() && !object->DestroyRequested()) return object.get();
        return nullptr;
    }
    // A finger tap at the centre of the node's screen rectangle.
    void Tap(GameObject* node) {
        ASSERT_NE(node, nullptr);
        // Layout is brought up to date before the rectangle is read. A node that has just appeared
        // could otherwise give a stale centre, and the tap would miss.
        UiSystem::LayoutAll();
        const Vector2 p = node->GetComponent<RectTransform>()->ScreenBounds().Center();
        // Down and up fall in separate frames at the same point, so the input system sees a press
        // followed by a release.
        input->InjectTouch(0, TouchAction::Down, p);
        rt.Frame(1.0f / 60);
        input->InjectTouch(0, TouchAction::Up, p);
        rt.Frame(1.0f / 60);
    }
    static std::string Count(GameObject& bar, const std::string& widget) {
        // A missing widget gives a text such as "<no UIElementGold>", so the comparison fails with
        // a readable message instead of a crash.
        Transform* t = bar.GetTransform().Find(widget + "/Count");
        return t ? t->GetGameObject().GetComponent<Text>()->text : "<no " + widget + ">";
    }
};

TEST_F(StoreFromTheMenu, TheStoreButtonOpensItAndBothTopBarsFollowAPurchase) {
    game::CryptoPrefs::SetInt(PlayerData::DIAMOND_COUNT, 100);
    // The balance was written beneath PlayerData, so its cache must be dropped or it could go on
    // showing an older number.
    PlayerData::ResetCache();
    rt.LoadScene(game::kMenuSceneIndex);
    rt.Frame(1.0f / 60);
    Tap(Shown("StoreButton"));
    GameObject* store = GameObject::Find(game::UIStore::kTemplate);
    ASSERT_NE(store, nullptr) << "the menu's 商店 button opens the store by name";
    GameObject* menuBar = Shown("UIPlayerData");
    ASSERT_NE(menuBar, nullptr);
    // Both bars have the same name, so this one is looked up from the store's own root to be sure
    // it is not the menu's.
    GameObject* storeBar = &store->GetTransform().Find("UIPlayerData")->GetGameObject();
    EXPECT_EQ(Count(*storeBar, "UIElementDiamond"), "100");

    Tap(&store->GetTransform().Find("StorePanel/Packs/Pack1/BuyButton")->GetGameObject());
    // The pack costs 80, so 100 becomes 20, and its 1120 gold lands on an empty purse. The menu's
    // bar below has to follow although the purchase was made in another screen.
    EXPECT_EQ(Count(*storeBar, "UIElementDiamond"), "20");
    EXPECT_EQ(Count(*storeBar, "UIElementGold"), "1120");
    EXPECT_EQ(Count(*menuBar, "UIElementDiamond"), "20");

    // Escape answers the result first, then the store.
    ASSERT_TRUE(game::DesktopKeys::Press(game::DesktopKeys::BackButton()));
    rt.Frame(1.0f / 60);
    ASSERT_TRUE(game::DesktopKeys::Press(game::DesktopKeys::BackButton()));
    rt.Frame(1.0f / 60);
    EXPECT_EQ(GameObject::Find(game::UIStore::kTemplate), nullptr);
    // The second press must close only the store and leave the menu beneath it in place.
    EXPECT_NE(Shown("RaceButton"), nullptr);
}

} // namespace
