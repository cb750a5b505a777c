// The settings screen, the version label and the first-launch consent page,
// each driven through its template with taps on its named nodes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/audio/Haptics.h"
#include "engine/audio/RecordingHapticsBackend.h"
#include "engine/platform/FakeAppServices.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/race/RaceUiTypes.h"
#include "game/scenes/MenuScene.h"
#include "game/screens/DialogServerPrivacy.h"
#include "game/screens/DialogWarning.h"
#include "game/screens/UIServerPrivacy.h"
#include "game/screens/UISetting.h"
#include "tests/screens/ScreensTestSupport.h"

namespace screens_test {
namespace {

using game::SoundEmitter;
using game::UISetting;

// Base for the settings and first-launch tests: fake app services, the registered menu and race UI
// types, and haptics that can be counted. Setup and teardown wrap those of ScreensScene, whose
// part comes first in SetUp and last in TearDown.
class MenuScreens : public ScreensScene {
protected:
    // Not owned: App holds the services once they are installed. Tests use it to read the
    // clipboard and the quit request.
    FakeAppServices* app = nullptr;

    void SetUp() override {
        ScreensScene::SetUp();
        auto services = std::make_unique<FakeAppServices>();
        // The version labels are expected to show exactly this value after their caption.
        services->version = "2.3.4";
        services->screenWidth = 1080;
        services->screenHeight = 1920;
        // Taken before the move below, after which the unique_ptr is empty.
        app = services.get();
        App::Install(std::move(services));
        game::RegisterMenuContent();
        game::RegisterRaceUiTypes();
        Haptics::Install(nullptr);
    }
    void TearDown() override {
        // Undoes what a test may have changed in global state. Load() without a folder replaces
        // settings that were read from a test folder.
        Haptics::Install(nullptr);
        Settings::Load();
        ScreensScene::TearDown();
    }
    // Total pulses so far, so tests compare counts from before and after. The cast to a reference
    // throws std::bad_cast if another backend is installed, which is why SetUp resets the haptics.
    static size_t Pulses() { return dynamic_cast<RecordingHapticsBackend&>(Haptics::Backend()).Played().size(); }
};

class SettingScreen : public MenuScreens {
protected:
    GameObject* screen = nullptr;

    void Open() {
        screen = game::DialogAlert::GetCustomUI("UISetting");
        ASSERT_NE(screen, nullptr);
        Frame();
    }
    Toggle* ToggleAt(const std::string& name) {
        // ToggleAt("ToggleMusic") looks for "SettingPanel/ToggleMusicRow/ToggleMusic": each switch
        // sits in a row named after it. The result is null if the node or its Toggle is missing.
        GameObject* node = Node(*screen, "SettingPanel/" + name + "Row/" + name);
        return node ? node->GetComponent<Toggle>() : nullptr;
    }
    void SetUp() override {
        MenuScreens::SetUp();
        MakeMainCanvas();
    }
};

TEST_F(SettingScreen, OpeningShowsTheSwitchesWithoutFlippingAny) {
    struct Case {
        bool music, sound, vibration;
    };
    for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, true}}) {
        // The flags are set before opening, because the screen takes the state of its switches
        // from them when it appears.
        SoundEmitter::IsPlayMusicBackground = c.music;
        SoundEmitter::IsPlayAudioClipSound = c.sound;
        SoundEmitter::IsVibration = c.vibration;
        // Showing a switch in its stored state must not count as flipping it. A click or pulse
        // here would mean that filling in the screen had run the change handling, which could also
        // have inverted the flag.
        const size_t clicks = Plays("button"), pulses = Pulses();
        Open();
        EXPECT_EQ(ToggleAt("ToggleMusic")->IsOn(), c.music);
        EXPECT_EQ(ToggleAt("ToggleSound")->IsOn(), c.sound);
        EXPECT_EQ(ToggleAt("ToggleVibration")->IsOn(), c.vibration);
        EXPECT_EQ(SoundEmitter::IsPlayMusicBackground, c.music);
        EXPECT_EQ(SoundEmitter::IsPlayAudioClipSound, c.sound);
        EXPECT_EQ(SoundEmitter::IsVibration, c.vibration);
        EXPECT_EQ(Plays("button"), clicks);
        EXPECT_EQ(Pulses(), pulses);
        Destroy(screen);
        Frame();
    }
}

// The steps build on each other on one open screen, starting with all three switches on. Each row
// gives the state after its tap, and the feedback follows that new state: turning vibration off
// clicks without a pulse, turning it on does both.
TEST_F(SettingScreen, EachTapFlipsOneSwitchWithClickAndPulseAfterTheNewState) {
    struct Step {
        const char* toggle;
        bool music, sound, vibration; // the switches after the tap
        bool click, pulse;
    };
    const Step steps[] = {
        {"ToggleSound", true, false, true, false, true},  // effects off: no click for it
        {"ToggleSound", true, true, true, true, true},    // and back on: a click
        {"ToggleVibration", true, true, false, true, false},
        {"ToggleVibration", true, true, true, true, true},
        {"ToggleMusic", false, true, true, true, true},
        {"ToggleMusic", true, true, true, true, true},
    };
    Open();
    for (const Step& s : steps) {
        // Counted anew for each tap, so the differences below belong to that tap alone.
        const size_t clicks = Plays("button"), pulses = Pulses();
        TapNode(*screen, std::string("SettingPanel/") + s.toggle + "Row/" + s.toggle);
        EXPECT_EQ(SoundEmitter::IsPlayMusicBackground, s.music) << s.toggle;
        EXPECT_EQ(SoundEmitter::IsPlayAudioClipSound, s.sound) << s.toggle;
        EXPECT_EQ(SoundEmitter::IsVibration, s.vibration) << s.toggle;
        EXPECT_EQ(Plays("button") - clicks, s.click ? 1u : 0u) << s.toggle;
        EXPECT_EQ(Pulses() - pulses, s.pulse ? 1u : 0u) << s.toggle;
    }
}

TEST_F(SettingScreen, MusicOffPausesAndOnResumesTheSameClip) {
    // Registered first, so that the background music has a clip to play.
    Resources::Register<AudioClip>("AudioClips/MusicBG", std::make_shared<AudioClip>("MusicBG", std::vector<float>(44100, 0.1f)));
    SoundEmitter::PlayMusicBackground(true);
    Frame();
    AudioSource* music = SoundEmitter::AS_MusicBackground();
    ASSERT_TRUE(music->IsPlaying());
    // Kept for the last check: switching back on has to resume this clip rather than put another
    // in its place.
    auto clip = music->Clip();
    Open();
    TapNode(*screen, "SettingPanel/ToggleMusicRow/ToggleMusic");
    EXPECT_FALSE(music->IsPlaying());
    TapNode(*screen, "SettingPanel/ToggleMusicRow/ToggleMusic");
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->Clip(), clip);
}

TEST_F(SettingScreen, AnUnknownSwitchOnlyClicks) {
    Open();
    auto* setting = screen->GetComponent<UISetting>();
    const size_t pulses = Pulses();
    // No switch has the number 7. The flags stay as they were and the click still sounds, but
    // there is no pulse although vibration is on.
    setting->ChangeSetting(7);
    EXPECT_TRUE(SoundEmitter::IsPlayMusicBackground && SoundEmitter::IsPlayAudioClipSound && SoundEmitter::IsVibration);
    EXPECT_EQ(Plays("button"), 1u);
    EXPECT_EQ(Pulses(), pulses);
}

TEST_F(SettingScreen, CopyPutsTheConfiguredNumberOnTheClipboardWithAToast) {
    Open();
    // Read from the settings instead of written out, so the test follows whatever number is
    // configured.
    const std::string number = Settings::GetString(UISetting::kContactSettings, UISetting::kContactKey, "");
    // An empty number would let the clipboard comparison below pass without anything having been
    // copied.
    ASSERT_FALSE(number.empty());
    EXPECT_EQ(Node(*screen, "SettingPanel/ContactRow/TextContact")->GetComponent<Text>()->text,
              UISetting::kContactCaption + number);
    TapNode(*screen, "SettingPanel/ContactRow/CopyButton");
    EXPECT_EQ(app->clipboard, number);
    EXPECT_EQ(LiveObjectsNamed("AlertDialog"), 1);
    EXPECT_EQ(Pulses(), 1u);
    EXPECT_EQ(Plays("button"), 1u);
    // The toast stands clear of the screen's title.
    auto toasts = FindObjectsOfType<game::DialogWarning>();
    ASSERT_EQ(toasts.size(), 1u);
    // The toast has only just appeared; a layout pass is needed before its bounds can be compared
    // with the title's.
    UiSystem::LayoutAll();
    const Rect toast = Node(toasts[0]->GetGameObject(), "Back")->GetComponent<RectTransform>()->ScreenBounds();
    const Rect title = Node(*screen, "SettingPanel/Title")->GetComponent<RectTransform>()->ScreenBounds();
    // The two do not overlap if either one ends at or before the point where the other starts.
    // Touching edges pass: 100 to 200 and 200 to 260 are clear of each other.
    EXPECT_TRUE(toast.y + toast.height <= title.y || title.y + title.height <= toast.y)
        << "toast y " << toast.y << ".." << toast.y + toast.height << ", title y " << title.y << ".." << title.y + title.height;
}

TEST_F(SettingScreen, ABadContactSettingCopiesNothingAndSaysSoWithoutTheValue) {
    const auto folder = std::filesystem::temp_directory_path() / "motodrum-contact-settings";
    // One way of being wrong each: a letter among the digits, an empty string, a JSON number
    // instead of a string, a missing key, and full-width digits, which are not ASCII digits.
    const char* bad[] = {R"({"contactNumber": "12a45"})", R"({"contactNumber": ""})", R"({"contactNumber": 12345})",
                         R"({"other": "12345"})", R"({"contactNumber": "１２３"})"};
    for (const char* body : bad) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "contact.json") << body;
        // Loaded before the screen opens, from a folder rebuilt for each case so that nothing of
        // the previous one remains.
        Settings::Load(folder);
        // A known value to begin with; finding it unchanged shows that nothing was copied, not
        // even an empty string.
        app->clipboard = "before";
        Open();
        LogCapture log;
        TapNode(*screen, "SettingPanel/ContactRow/CopyButton");
        EXPECT_EQ(app->clipboard, "before") << body;
        EXPECT_EQ(LiveObjectsNamed("AlertDialog"), 0) << body;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "contactNumber")) << body;
        // The warning has to name the key but not quote the value. Three of the bad values start
        // with "12", so any of them in the log would be found here.
        EXPECT_FALSE(log.Contains("12")) << body;
        Destroy(screen);
        Frame();
    }
    std::filesystem::remove_all(folder);
}

TEST_F(SettingScreen, TheLinksOpenTheTermsAndPrivacyPagesWithoutAClick) {
    const struct {
        const char* link;
        const char* shown;
    } cases[] = {{"TermsLink", "Terms"}, {"PrivacyLink", "Privacy"}};
    Open();
    for (const auto& c : cases) {
        const size_t clicks = Plays("button");
        TapNode(*screen, std::string("SettingPanel/") + c.link);
        EXPECT_EQ(Plays("button"), clicks) << c.link << ": a link opens its page without a click";
        auto pages = FindObjectsOfType<game::DialogServerPrivacy>();
        ASSERT_EQ(pages.size(), 1u) << c.link;
        GameObject& dialog = pages[0]->GetGameObject();
        // Exactly one of the three panels may be active: the one the link stands for.
        for (const char* panel : {"Info", "Terms", "Privacy"})
            EXPECT_EQ(Node(dialog, panel)->ActiveSelf(), std::string(panel) == c.shown) << c.link << " " << panel;
        // The link names the page it opens, as the consent page's links do.
        const std::string title = Node(dialog, std::string(c.shown) + "/Title")->GetComponent<Text>()->text;
        EXPECT_EQ(Node(*screen, std::string("SettingPanel/") + c.link)->GetComponent<Text>()->text, "《" + title + "》");
        EXPECT_EQ(Node(dialog, std::string("Info/") + c.link)->GetComponent<Text>()->text, "《" + title + "》");
        // Opened from the settings, OK closes the dialog altogether. On the consent page the same
        // button leads back to the choice.
        TapNode(dialog, std::string(c.shown) + "/OkButton");
        EXPECT_TRUE(FindObjectsOfType<game::DialogServerPrivacy>().empty());
    }
}

TEST_F(SettingScreen, CloseRemovesTheScreenWithAClick) {
    Open();
    // Taken before the tap, because screen may point to a destroyed object afterwards.
    Handle<GameObject> handle(screen);
    TapNode(*screen, "SettingPanel/CloseButton");
    Frame();
    EXPECT_FALSE(handle);
    EXPECT_EQ(Plays("button"), 1u);
}

TEST_F(SettingScreen, TheVersionLabelReadsTheAppVersion) {
    Open();
    EXPECT_EQ(Node(*screen, "SettingPanel/Version")->GetComponent<Text>()->text, "当前版本：V2.3.4");
}

// The menu screen over an empty scene, with a stand-in race scene that counts its loads.
class FirstLaunch : public MenuScreens {
protected:
    int raceLoads = 0;
    GameObject* menu = nullptr;

    void OpenMenu() {
        // Registered before the menu exists, so its race button has a scene to load.
        rt.RegisterScene(1, "Race", [this] { ++raceLoads; });
        menu = Resources::Instantiate("MainUI");
        ASSERT_NE(menu, nullptr);
        Frame();
    }
    // The consent page if one is in the scene, otherwise null. It is searched for again on each
    // call, so the answer stays right after the page has gone.
    GameObject* Consent() {
        auto pages = FindObjectsOfType<game::UIServerPrivacy>();
        return pages.empty() ? nullptr : &pages[0]->GetGameObject();
    }
};

TEST_F(FirstLaunch, TheConsentPageShowsUnlessConsentIsStored) {
    struct Case {
        bool stored;
        int value;
        bool shown;
    };
    // Only a stored 1 counts as consent. A missing key, a 0 and any other number, here 2, all
    // bring the page up.
    for (const Case c : {Case{false, 0, true}, Case{true, 0, true}, Case{true, 2, true}, Case{true, 1, false}}) {
        Prefs::DeleteAll();
        if (c.stored) Prefs::SetInt("UserAgreePrivacy", c.value);
        OpenMenu();
        EXPECT_EQ(Consent() != nullptr, c.shown) << c.stored << " " << c.value;
        // Clears the menu and any consent page, so that Consent() in the next round cannot find an
        // old one.
        rt.DestroyAll();
    }
}

TEST_F(FirstLaunch, TheConsentPageBlocksTheMenuUntilAgreedAndStoresTheAnswer) {
    OpenMenu();
    GameObject* consent = Consent();
    ASSERT_NE(consent, nullptr);
    // The button is there but lies under the consent page, so the tap must not load the race. The
    // same tap is repeated after agreeing and then has to load it once.
    TapNode(*menu, "RaceButton");
    EXPECT_EQ(raceLoads, 0);
    // Reading the terms leads back to the choice, never past it.
    TapNode(*consent, "Info/TermsLink");
    TapNode(*consent, "Terms/OkButton");
    // The same object as before: reading the terms switches panels inside the page and does not
    // close or rebuild it.
    ASSERT_EQ(Consent(), consent);
    EXPECT_TRUE(Node(*consent, "Info")->ActiveSelf());
    // Reading alone must not count as an answer; the key appears only with the agree button.
    EXPECT_FALSE(Prefs::HasKey("UserAgreePrivacy"));

    TapNode(*consent, "Info/AgreeButton");
    EXPECT_EQ(Prefs::GetInt("UserAgreePrivacy"), 1);
    Frame();
    EXPECT_EQ(Consent(), nullptr);
    EXPECT_FALSE(app->quitRequested);
    TapNode(*menu, "RaceButton");
    EXPECT_EQ(raceLoads, 1);
}

TEST_F(FirstLaunch, DecliningAsksTheAppToQuitAndStoresNothing) {
    OpenMenu();
    GameObject* consent = Consent();
    ASSERT_NE(consent, nullptr);
    TapNode(*consent, "Info/DisagreeButton");
    EXPECT_TRUE(app->quitRequested);
    // With nothing stored, the next launch asks again.
    EXPECT_FALSE(Prefs::HasKey("UserAgreePrivacy"));
}

TEST_F(FirstLaunch, TheMenuShowsTheVersionAndItsPageButtonsOpenTheirScreens) {
    // Stored first, since the consent page would otherwise cover the buttons tapped below.
    Prefs::SetInt("UserAgreePrivacy", 1);
    OpenMenu();
    EXPECT_EQ(Node(*menu, "Version")->GetComponent<Text>()->text, "当前版本：V2.3.4");
    TapNode(*menu, "PageButtons/SettingButton");
    EXPECT_EQ(FindObjectsOfType<UISetting>().size(), 1u);
    EXPECT_EQ(Plays("button"), 1u);
    // A page whose screen is not there shows nothing and leaves the menu working.
    const size_t before = Runtime::Current()->Objects().size();
    {
        LogCapture quiet;
        game::DialogAlert::AddCustomUI("UINoSuchScreen");
    }
    EXPECT_EQ(Runtime::Current()->Objects().size(), before);
}

} // namespace
} // namespace screens_test
