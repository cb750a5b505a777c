// Enter and Escape over the real screens: the focus rule (topmost pop-up's
// confirm button, else the screen's primary button) and back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/FakeAppServices.h"
#include "engine/ui/Button.h"
#include "game/race/RaceUiTypes.h"
#include "game/scenes/DesktopKeys.h"
#include "game/scenes/MenuScene.h"
#include "game/screens/UIServerPrivacy.h"
#include "game/screens/UISetting.h"
#include "tests/screens/ScreensTestSupport.h"

namespace screens_test {
namespace {

using game::DesktopKeys;

// Runs the key handler over the real menu and a race scene that only counts its loads. Whether a
// key pressed the race button shows in raceLoads, and whether Escape led back to the menu shows in
// menuLoads.
class Keys : public ScreensScene {
protected:
    FakeAppServices* app = nullptr;
    int menuLoads = 0, raceLoads = 0;
    GameObject* menu = nullptr;

    void SetUp() override {
        ScreensScene::SetUp();
        auto services = std::make_unique<FakeAppServices>();
        services->screenWidth = 1080;
        services->screenHeight = 1920;
        // The raw pointer is taken before the move hands ownership to App; the tests use it only
        // to read what was asked of the app.
        app = services.get();
        App::Install(std::move(services));
        game::RegisterMenuContent();
        game::RegisterRaceUiTypes();
        // The builder runs again on each load of the scene, so menu is replaced by the new
        // instance and a pointer kept from before a reload is stale.
        rt.RegisterScene(0, "Menu", [this] {
            ++menuLoads;
            GameObject::Create("EventSystem")->AddComponent<EventSystem>();
            menu = Resources::Instantiate("MainUI");
        });
        rt.RegisterScene(1, "Race", [this] { ++raceLoads; });
        GameObject* host = GameObject::Create("DesktopKeys");
        // The host is made before the first LoadScene and must outlive the scene changes, or no
        // one would handle the keys afterwards.
        host->MarkPersistent();
        host->AddComponent<DesktopKeys>();
    }
    // The consent answer has to be stored before the scene loads, because the menu decides at its
    // start whether to show the consent page. With agreed false nothing is written and the page
    // opens.
    void OpenMenu(bool agreed = true) {
        if (agreed) Prefs::SetInt("UserAgreePrivacy", 1);
        rt.LoadScene(0);
        Frame();
        Frame();
        ASSERT_NE(menu, nullptr);
    }
    // Press and release are both queued ahead of one frame, so the key counts as a short tap. The
    // further frame gives a scene load or a closing pop-up time to take effect before the test
    // looks.
    void Press(Key key) {
        input->InjectKey(key, true);
        input->InjectKey(key, false);
        Frame();
        Frame();
    }
    // An empty name stands for no focus, so a failed comparison prints the names instead of
    // following a null pointer.
    static std::string FocusedName() {
        Button* b = DesktopKeys::FocusedButton();
        return b ? b->GetGameObject().Name() : "";
    }
};

TEST_F(Keys, EnterOnTheMenuPressesTheRaceButton) {
    OpenMenu();
    EXPECT_EQ(FocusedName(), "RaceButton");
    Press(Key::Enter);
    EXPECT_EQ(raceLoads, 1);
}

TEST_F(Keys, APopUpTakesTheFocusAndEscapeClosesIt) {
    OpenMenu();
    TapNode(*menu, "PageButtons/SettingButton");
    ASSERT_EQ(FindObjectsOfType<game::UISetting>().size(), 1u);
    // A toast above it has no buttons and is passed over.
    game::DialogAlert::AddAlertDialog("hello");
    Frame();
    EXPECT_EQ(FocusedName(), "OkButton");
    EXPECT_EQ(DesktopKeys::BackButton()->GetGameObject().Name(), "CloseButton");
    Press(Key::Escape);
    EXPECT_TRUE(FindObjectsOfType<game::UISetting>().empty());
    EXPECT_EQ(raceLoads, 0);
    EXPECT_EQ(FocusedName(), "RaceButton");
}

// The race button is what Enter presses on the bare menu. If the same key press also went on to it
// after closing the settings, raceLoads would be 1.
TEST_F(Keys, EnterConfirmsTheOpenPopUpAndNeverReachesTheScreenBehind) {
    OpenMenu();
    TapNode(*menu, "PageButtons/SettingButton");
    Press(Key::Enter);
    EXPECT_TRUE(FindObjectsOfType<game::UISetting>().empty());
    EXPECT_EQ(raceLoads, 0);
}

TEST_F(Keys, OnTheConsentPageEnterAgreesAndEscapeDoesNothing) {
    OpenMenu(false);
    ASSERT_EQ(FindObjectsOfType<game::UIServerPrivacy>().size(), 1u);
    Press(Key::Escape);
    EXPECT_EQ(FindObjectsOfType<game::UIServerPrivacy>().size(), 1u);
    EXPECT_FALSE(app->quitRequested);
    EXPECT_EQ(raceLoads, 0);
    // One Enter must store the consent and close the page, yet not start a race, although the race
    // button gets the focus once the page is gone.
    Press(Key::Enter);
    EXPECT_EQ(Prefs::GetInt("UserAgreePrivacy"), 1);
    EXPECT_TRUE(FindObjectsOfType<game::UIServerPrivacy>().empty());
    EXPECT_EQ(raceLoads, 0);
}

TEST_F(Keys, HiddenOrDisabledButtonsAreNeverFocused) {
    OpenMenu();
    GameObject* race = Node(*menu, "RaceButton");
    race->GetComponent<Button>()->SetInteractable(false);
    EXPECT_EQ(DesktopKeys::FocusedButton(), nullptr);
    // Made interactable again first, so that the next null result comes from the hidden object
    // alone.
    race->GetComponent<Button>()->SetInteractable(true);
    race->SetActive(false);
    EXPECT_EQ(DesktopKeys::FocusedButton(), nullptr);
    Press(Key::Enter);
    EXPECT_EQ(raceLoads, 0);
}

// The equipment screens' templates name their main buttons so that Enter presses
// them; here a stand-in pop-up per screen with just its buttons.
TEST_F(Keys, EnterPressesTheEquipmentScreensMainButtonAndEscapeTheirClose) {
    struct Shown {
        const char* name;
        bool interactable = true;
    };
    struct Case {
        const char* screen;
        std::vector<Shown> buttons; // depth first, as the template lays them out
        // The index tells apart buttons that share a name, as the two ChangeButtons of the chooser
        // do.
        const char* enter;          // "name#index" of the button Enter presses
        const char* escape;
    };
    const Case cases[] = {
        {"detail", {{"UpgradeButton"}, {"ChangeButton"}, {"CloseButton"}}, "UpgradeButton#0", "CloseButton#2"},
        {"detail at its top level or short of gold",
         {{"UpgradeButton", false}, {"ChangeButton"}, {"CloseButton"}},
         "ChangeButton#1",
         "CloseButton#2"},
        {"synthesis", {{"CloseButton"}, {"MergeButton"}}, "MergeButton#1", "CloseButton#0"},
        {"chooser", {{"ChangeButton"}, {"ChangeButton"}, {"CloseButton"}}, "ChangeButton#0", "CloseButton#2"},
        {"equipment screen", {{"SlotBody"}, {"SynthesisButton"}, {"CloseButton"}}, "SynthesisButton#1", "CloseButton#2"},
    };
    OpenMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        RectTransform* popUp = RectTransform::Create("PopUp", &game::DialogAlert::RectMessage()->GetTransform());
        std::vector<std::string> pressed;
        for (size_t i = 0; i < c.buttons.size(); ++i) {
            RectTransform* node = RectTransform::Create(c.buttons[i].name, &popUp->GetTransform());
            auto* button = node->GetGameObject().AddComponent<Button>();
            button->SetInteractable(c.buttons[i].interactable);
            const std::string label = std::string(c.buttons[i].name) + "#" + std::to_string(i);
            // The label is captured by value because it ends with this pass of the loop. The list
            // is captured by reference and outlives the pop-up, which is destroyed before the list
            // goes out of scope.
            button->onClick.Add([&pressed, label] { pressed.push_back(label); });
        }
        Frame();
        Press(Key::Enter);
        // Comparing the whole list checks the count too: two presses from one key would fail even
        // if both hit the right button.
        EXPECT_EQ(pressed, std::vector<std::string>{c.enter});
        pressed.clear();
        // The click handlers only record, so the pop-up is still open after Enter and Escape can
        // be tried on the same one.
        Press(Key::Escape);
        EXPECT_EQ(pressed, std::vector<std::string>{c.escape});
        EXPECT_EQ(raceLoads, 0);
        Destroy(&popUp->GetGameObject());
        Frame();
    }
    EXPECT_EQ(FocusedName(), "RaceButton");
}

TEST_F(Keys, EscapeOnTheMenuStaysAndOnTheRaceScreenGoesBack) {
    OpenMenu();
    Press(Key::Escape);
    EXPECT_EQ(menuLoads, 1);
    EXPECT_FALSE(app->quitRequested);
    // This race scene builds no objects, so Escape has to lead back to the menu without a back
    // button of that scene to press.
    rt.LoadScene(1);
    Frame();
    Press(Key::Escape);
    EXPECT_EQ(menuLoads, 2);
    EXPECT_EQ(rt.ActiveSceneIndex(), 0);
}

} // namespace
} // namespace screens_test
