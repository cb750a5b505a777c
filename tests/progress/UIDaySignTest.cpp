// The daily sign-in screen through real taps: the seven-step cycle, the doubled
// claim, the one-time equipment bonus, refusals, damaged preferences, failed
// saves, and the menu's red dot with the desktop keys.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "game/equipment/EquipLevelType.h"
#include "game/equipment/EquipShow.h"
#include "game/race/RaceUiTypes.h"
#include "game/scenes/DesktopKeys.h"
#include "game/scenes/MenuScene.h"
#include "tests/platform/FailingPreferenceStore.h"
#include "tests/progress/DaySignTestSupport.h"

namespace day_sign_test {
namespace {

// Node paths are relative to the root of the opened screen. Both buttons sit under RewardButtonUI.
constexpr const char* kGet = "Panel/RewardButtonUI/GetButton";
constexpr const char* kWatch = "Panel/RewardButtonUI/WatchButton";

// The hour is fixed at 09:00:00, so tests differ only by date. The template test relies on it when
// it looks for "2024-06-04 09:00:00" in the log.
DateTime Day(int year, int month, int day) { return {year, month, day, 9, 0, 0}; }

class UIDaySignScreen : public DaySignScene {
protected:
    // Opens the screen, taps the plain or the video button (finishing the video), closes it all.
    int ClaimOn(DateTime date, bool video) {
        // Each call is a new launch, because the date is read at launch. Stored preferences are
        // left alone, so consecutive calls continue one cycle.
        Launch(date);
        GameObject* screen = Open();
        // Only the difference is returned, so a balance left by earlier claims does not matter.
        // After 30 on the 5th, a claim on the 6th that brings the balance to 70 returns 40, and a
        // refused one returns 0.
        const int before = PlayerData::DiamondCount();
        if (video) {
            TapNode(*screen, kWatch);
            FinishVideo(true);
        } else {
            TapNode(*screen, kGet);
        }
        // Pop-ups and screen are both cleared and a frame is run, so the next call starts with
        // nothing left over from this one.
        CloseRewards();
        Destroy(screen);
        Frame();
        return PlayerData::DiamondCount() - before;
    }
};

TEST_F(UIDaySignScreen, AFreshInstallClaimsTheFirstStepPlainOrDoubled) {
    for (const bool video : {false, true}) {
        SCOPED_TRACE(video ? "with a video" : "plain");
        Prefs::DeleteAll();
        // Wiping the preferences is not enough: PlayerData keeps its own cached counters, and the
        // second pass expects to start from zero diamonds.
        PlayerData::ResetCache();
        Launch(Day(2024, 5, 5));
        GameObject* screen = Open();
        EXPECT_EQ(ClaimedShown(*screen), 0);
        ASSERT_TRUE(PanelShown(*screen));
        EXPECT_EQ(Node(*screen, "Panel/RewardButtonUI/TextToday")->GetComponent<Text>()->text, "今日奖励：钻石x30");

        if (video) {
            TapNode(*screen, kWatch);
            EXPECT_EQ(network->shows, 1);
            EXPECT_EQ(PlayerData::DiamondCount(), 0) << "paid before the video ended";
            FinishVideo(true);
        } else {
            TapNode(*screen, kGet);
        }
        // The first step is worth 30, and the video doubles it to 60.
        EXPECT_EQ(PlayerData::DiamondCount(), video ? 60 : 30);
        GameObject* popup = Topmost("UIAlertTexture");
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(Caption(*popup), video ? "钻石x60" : "钻石x30");
        EXPECT_EQ(Node(*popup, "Panel/Icon")->GetComponent<RawImage>()->texture,
                  Resources::Load<Texture>("DialogDiamondIcon"));
        EXPECT_EQ(ClaimedShown(*screen), 1);
        EXPECT_FALSE(PanelShown(*screen));
        // Stored in the clear under the documented keys.
        EXPECT_EQ(Prefs::GetInt("UIDAYSIGNLASTDAYFLAG", -9), 5);
        // The index names the next step to claim, counted from zero, so one claim moves it from 0
        // to 1.
        EXPECT_EQ(Prefs::GetInt("UIDAYSIGNREWARDINDEX", -9), 1);
        // The play count runs on across both passes: one after the plain pass, two after the video
        // pass, which means one sound per claim.
        EXPECT_EQ(Plays("adddaysignreward"), video ? 2u : 1u);
        CloseRewards();
        Destroy(screen);
        Frame();
    }
}

TEST_F(UIDaySignScreen, AnUnfinishedVideoGivesNothingAndLeavesTheClaimOpen) {
    Launch(Day(2024, 5, 5));
    GameObject* screen = Open();
    TapNode(*screen, kWatch);
    // The video was shown but ended without a reward. Nothing may be paid, and the panel must stay
    // so the player can still claim today.
    FinishVideo(false);
    EXPECT_EQ(PlayerData::DiamondCount(), 0);
    EXPECT_TRUE(PanelShown(*screen));
    EXPECT_EQ(Topmost("UIAlertTexture"), nullptr);
}

TEST_F(UIDaySignScreen, OneClaimPerDayOfTheMonthWhateverTheMonth) {
    // The 5th and 6th give the first two steps; a second claim on the 6th is refused.
    EXPECT_EQ(ClaimOn(Day(2024, 5, 5), false), 30);
    // The stored day 5 differs from 6, so the claim is open and the second step pays 40.
    EXPECT_EQ(ClaimOn(Day(2024, 5, 6), false), 40);
    EXPECT_EQ(ClaimOn(Day(2024, 5, 6), false), 0);
    // The doubled claim must be refused by the same stored day as the plain one, or the video
    // button would be a way to a second reward.
    EXPECT_EQ(ClaimOn(Day(2024, 5, 6), true), 0);
    EXPECT_EQ(network->shows, 0) << "a refused claim does not even offer the video";

    // 31 January, then 31 March: the same day of the month, so no claim.
    Prefs::DeleteAll();
    // With preferences and cache both cleared, the cycle is back at its first step, which is why
    // 31 January pays 30 again.
    PlayerData::ResetCache();
    EXPECT_EQ(ClaimOn(Day(2025, 1, 31), false), 30);
    Launch(Day(2025, 3, 31));
    GameObject* screen = Open();
    EXPECT_FALSE(PanelShown(*screen));
    EXPECT_EQ(ClaimedShown(*screen), 1);
    EXPECT_EQ(Node(*screen, "Panel/TextStatus")->GetComponent<Text>()->text, "今日已签到，明天再来");
    // Calling the method directly goes past the hidden panel, so this checks the guard inside the
    // claim and not just the missing button.
    screen->GetComponent<UIDaySign>()->GetTodayReward(0); // the hidden button's call does nothing either
    EXPECT_EQ(PlayerData::DiamondCount(), 30);
    Destroy(screen);
    Frame();
    // The stored day 31 differs from 1, so the claim opens again. It pays the second step, 40: the
    // weeks without a sign-in did not send the cycle back to the start.
    EXPECT_EQ(ClaimOn(Day(2025, 4, 1), false), 40);
}

TEST_F(UIDaySignScreen, TheSeventhStepGivesTheBonusOnceThenDoubleDiamonds) {
    // While the equipment is still owed, a plain claim replaces the 200 diamonds with the items
    // and the video adds the 200 on top. Once it has been given, the step pays 200, or 2 x 200 =
    // 400 with a video.
    const struct {
        const char* name;
        bool equipsToGive;
        bool video;
        int diamonds;
        bool items;
    } cases[] = {
        {"first cycle, no video: only the items", true, false, 0, true},
        {"first cycle, video: the items and 200", true, true, 200, true},
        {"later cycle, no video", false, false, 200, false},
        {"later cycle, video: doubled", false, true, 400, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::DeleteAll();
        PlayerData::ResetCache();
        // The inventory file is emptied before Initialize runs, so the item count of 2 further
        // down can only come from this claim and not from an earlier case.
        platform_test::WriteFile(dir / "equipData.json", R"({"gameData":[]})");
        game::ReadWriteEquipsData::Initialize();
        // Steps count from zero, so index 6 is the seventh step, with six shown as claimed before
        // it.
        Store(3, 6, c.equipsToGive);
        Launch(Day(2024, 6, 4));
        GameObject* screen = Open();
        EXPECT_EQ(ClaimedShown(*screen), 6);
        EXPECT_EQ(Node(*screen, "Panel/Day7/Equips")->ActiveSelf(), c.equipsToGive);

        if (c.video) {
            TapNode(*screen, kWatch);
            FinishVideo(true);
        } else {
            TapNode(*screen, kGet);
        }
        EXPECT_EQ(PlayerData::DiamondCount(), c.diamonds);
        const auto& items = game::ReadWriteEquipsData::Equips;
        if (c.items) {
            // This one is an ASSERT because the lines below index both items, which would be out
            // of range on a shorter list.
            ASSERT_EQ(items.size(), 2u);
            EXPECT_EQ(items[0]->Name, "追风");
            EXPECT_EQ(items[0]->m_EquipType, "MotorcycleWheel");
            EXPECT_EQ(items[0]->m_EquipLevelType, "Rare");
            EXPECT_EQ(items[1]->Name, "天火猎鹰");
            EXPECT_EQ(items[1]->m_EquipType, "MotorcycleBody");
            EXPECT_EQ(items[1]->m_EquipLevelType, "Legend");
            // Each item gets its own pop-up. The topmost one shows the second item, so its caption
            // and background are compared with items[1].
            GameObject* shown = Topmost("UIAlertTextureEquip");
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(Caption(*shown), game::EquipTitle(*items[1]));
            EXPECT_EQ(Node(*shown, "Panel/Back")->GetComponent<RawImage>()->texture, game::LoadEquipBackground(*items[1]));
            EXPECT_EQ(LiveObjectsNamed("UIAlertTextureEquip"), 2);
        } else {
            EXPECT_TRUE(items.empty());
            EXPECT_EQ(LiveObjectsNamed("UIAlertTextureEquip"), 0);
        }
        // The plain first-cycle claim pays no diamonds and so must not open a diamond pop-up
        // reading zero.
        EXPECT_EQ(LiveObjectsNamed("UIAlertTexture"), c.diamonds > 0 ? 1 : 0);
        // The stored number and the function run opposite ways: 1 in the preferences means the
        // bonus has been given, while the function answers whether it is still owed. Both must
        // hold in later cycles too, where nothing was owed to begin with.
        EXPECT_FALSE(UIDaySign::UIDAYSIGN_REWARD_EQUIPS());
        EXPECT_EQ(Prefs::GetInt("UIDAYSIGNREWARDEQUIPS", -9), 1);
        // Back to the first step, and until tomorrow all seven show as claimed.
        EXPECT_EQ(Prefs::GetInt("UIDAYSIGNREWARDINDEX", -9), 0);
        EXPECT_EQ(ClaimedShown(*screen), 7);
        EXPECT_FALSE(Node(*screen, "Panel/Day7/Equips")->ActiveSelf());
        CloseRewards();
        Destroy(screen);
        Frame();
    }
}

TEST_F(UIDaySignScreen, OfflineAtLaunchShowsTheCycleButOffersNoClaim) {
    // Reachability has to be set before Launch, since that is when the date is fetched. Without a
    // network the date stays at MinValue, and the screen takes that as no date.
    app->reachability = Reachability::NotReachable;
    Store(10, 3, true);
    Launch(Day(2024, 6, 4));
    EXPECT_EQ(UIDaySign::DateTimeNow, DateTime::MinValue());
    GameObject* screen = Open();
    EXPECT_EQ(ClaimedShown(*screen), 3);
    EXPECT_FALSE(PanelShown(*screen));
    EXPECT_EQ(Node(*screen, "Panel/TextStatus")->GetComponent<Text>()->text, "需要联网才能签到");
    auto* sign = screen->GetComponent<UIDaySign>();
    // All three ways into a claim are called directly, plain, video and video end, since the
    // hidden panel alone would not prove that they refuse.
    sign->GetTodayReward(0);
    sign->GetTodayReward(1);
    UIDaySign::GetTodayRewardAD(true);
    Frame();
    EXPECT_EQ(PlayerData::DiamondCount(), 0);
    EXPECT_EQ(network->shows, 0);
    // The index is still the 3 stored above, so the refused calls did not advance the cycle
    // either.
    EXPECT_EQ(Prefs::GetInt("UIDAYSIGNREWARDINDEX", -9), 3);
}

TEST_F(UIDaySignScreen, DamagedStoredValuesReadAsTheirDefaultsWithOneWarning) {
    // The values lie outside the valid ranges: 7 is one past the last step index, 32 one past the
    // longest month. A damaged value must leave the claim open and pay the first step's 30, never
    // index past the reward table.
    const struct {
        const char* key;
        int stored;
        int diamonds; // of the claim on the 4th
    } cases[] = {
        {"UIDAYSIGNREWARDINDEX", 7, 30},   {"UIDAYSIGNREWARDINDEX", -1, 30}, {"UIDAYSIGNREWARDINDEX", 1 << 30, 30},
        {"UIDAYSIGNLASTDAYFLAG", 32, 30},  {"UIDAYSIGNLASTDAYFLAG", -2, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        Prefs::DeleteAll();
        PlayerData::ResetCache();
        Prefs::SetInt(c.key, c.stored);
        Launch(Day(2024, 6, 4));
        // The capture starts after Launch, so the count covers only what opening and refreshing
        // the screen logs.
        LogCapture log;
        GameObject* screen = Open();
        screen->GetComponent<UIDaySign>()->UpdateData(); // refreshing again does not warn again
        EXPECT_TRUE(PanelShown(*screen));
        // Only warnings that name the damaged key are counted, so an unrelated warning cannot hide
        // a missing or repeated one.
        int warnings = 0;
        for (const auto& line : log.Lines())
            if (line.level == LogLevel::Warning && line.text.find(c.key) != std::string::npos) ++warnings;
        EXPECT_EQ(warnings, 1);
        TapNode(*screen, kGet);
        EXPECT_EQ(PlayerData::DiamondCount(), c.diamonds);
        // A successful claim also repairs the stored values: index 0 moves on to 1, and the day
        // becomes 4, whichever key was damaged.
        EXPECT_EQ(Prefs::GetInt("UIDAYSIGNREWARDINDEX", -9), 1);
        EXPECT_EQ(Prefs::GetInt("UIDAYSIGNLASTDAYFLAG", -9), 4);
        CloseRewards();
        Destroy(screen);
        Frame();
    }
}

// A store that drops the writes of one key, as a full disk would.
class DroppingStore : public MemoryPreferenceStore {
public:
    explicit DroppingStore(std::string key) : m_key(std::move(key)) {}
    // The write is dropped without any error, as the function returns nothing. A caller can notice
    // only by reading the value back. Other keys reach the base store as usual.
    void SetInt(const std::string& key, int value) override {
        if (key != m_key) MemoryPreferenceStore::SetInt(key, value);
    }

private:
    std::string m_key;
};

TEST_F(UIDaySignScreen, AClaimWhoseDayCannotBeStoredGrantsNothing) {
    const struct {
        const char* failingKey;
        int diamondsAfterTwoTries;
    } cases[] = {
        {"UIDAYSIGNLASTDAYFLAG", 0},  // the claim would open again next launch: nothing now
        {"UIDAYSIGNREWARDINDEX", 30}, // the day is stored: granted once, the step repeats later
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failingKey);
        // Installing a new store also discards everything the previous case stored, so no
        // DeleteAll is needed, but the cached counters must still be reset.
        Prefs::Install(std::make_unique<DroppingStore>(c.failingKey));
        PlayerData::ResetCache();
        LogCapture log;
        // The same day is launched twice, because a lost day shows up only on the second launch,
        // where the claim would be open and pay again.
        for (int launch = 0; launch < 2; ++launch) {
            Launch(Day(2024, 6, 4));
            GameObject* screen = Open();
            // When only the index is lost, the second launch finds the day stored and hides the
            // panel, so there is nothing to tap and the total stays at 30.
            if (PanelShown(*screen)) TapNode(*screen, kGet);
            CloseRewards();
            Destroy(screen);
            Frame();
        }
        EXPECT_EQ(PlayerData::DiamondCount(), c.diamondsAfterTwoTries);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "UIDaySign"));
    }
}

// The day, the next step and the diamonds are one commit: a claim that cannot be
// saved leaves all three as they were, so it is open again and nothing was paid.
TEST_F(UIDaySignScreen, AClaimThatCannotBeSavedLeavesTheDayOpenAndPaysNothing) {
    // The counter is shared because the store is moved into Prefs and can no longer be reached
    // from here. The test reads its failures through this pointer.
    auto failedCommits = std::make_shared<int>(0);
    {
        auto failing = std::make_unique<platform_test::CommitFailingStore>(failedCommits);
        // The starting values go straight into the store before it is installed. Day 3 leaves the
        // 4th open, and index 2 gives a step that would visibly change if the failed claim were
        // half kept.
        failing->SetInt(UIDaySign::UIDAYSIGN_LAST_DAY_FLAG, 3);
        failing->SetInt(UIDaySign::UIDAYSIGN_REWARD_INDEX, 2);
        Prefs::Install(std::move(failing));
    }
    PlayerData::ResetCache();
    LogCapture log;
    Launch(Day(2024, 6, 4));
    GameObject* screen = Open();
    ASSERT_TRUE(PanelShown(*screen));
    TapNode(*screen, kGet);
    EXPECT_GE(*failedCommits, 1);
    EXPECT_EQ(PlayerData::DiamondCount(), 0);
    EXPECT_EQ(Prefs::GetInt(UIDaySign::UIDAYSIGN_LAST_DAY_FLAG, -9), 3);
    EXPECT_EQ(Prefs::GetInt(UIDaySign::UIDAYSIGN_REWARD_INDEX, -9), 2);
    // Checking the stored values is not enough: the claim must also count as open in the running
    // game, so the player can try again without a restart.
    EXPECT_TRUE(UIDaySign::CanClaimToday());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not be saved"));
    Destroy(screen);
    Frame();
}

TEST_F(UIDaySignScreen, TwoTapsInOneFrameGrantOnce) {
    for (const char* button : {kGet, kWatch}) {
        SCOPED_TRACE(button);
        Prefs::DeleteAll();
        PlayerData::ResetCache();
        Launch(Day(2024, 6, 4));
        GameObject* screen = Open();
        Button* b = Node(*screen, button)->GetComponent<Button>();
        // The click event is raised directly, twice, because a second real tap could miss a button
        // that the first one had already hidden. The claim itself must refuse the repeat.
        b->onClick.Raise();
        b->onClick.Raise();
        if (std::string(button) == kWatch) FinishVideo(true);
        Frame();
        // One grant gives 30 plain or 60 with the video. A double grant would show as 60 or 120.
        EXPECT_EQ(PlayerData::DiamondCount(), std::string(button) == kWatch ? 60 : 30);
        EXPECT_EQ(LiveObjectsNamed("UIAlertTexture"), 1);
        // A late second video end (another request's) finds the day claimed.
        UIDaySign::GetTodayRewardAD(true);
        EXPECT_EQ(PlayerData::DiamondCount(), std::string(button) == kWatch ? 60 : 30);
        CloseRewards();
        Destroy(screen);
        Frame();
    }
}

TEST_F(UIDaySignScreen, TurningTheDeviceClockBackAndForthGivesOneClaimPerDay) {
    // No time service is set, so the device clock decides at each launch.
    EXPECT_EQ(ClaimOn(Day(2024, 6, 4), false), 30);
    // The date is read once per launch: a clock changed while the game runs does nothing.
    deviceTime = Day(2024, 6, 5);
    GameObject* screen = Open();
    EXPECT_FALSE(PanelShown(*screen));
    Destroy(screen);
    Frame();
    // After the claim on the 4th, both launches on a 4th are refused even though one is in 2023. 5
    // June pays 40, then 5 June and 5 December 2030 match the stored 5. In 1998 the day 6 would
    // differ, but the date itself is rejected.
    const std::vector<std::pair<DateTime, int>> launches{
        {Day(2024, 6, 4), 0},  {Day(2023, 1, 4), 0}, {Day(2024, 6, 5), 40},
        {Day(2024, 6, 5), 0},  {Day(2030, 12, 5), 0}, {Day(1998, 6, 6), 0}, // before 1999: no real date
    };
    for (const auto& [date, diamonds] : launches) {
        SCOPED_TRACE(date.ToString());
        EXPECT_EQ(ClaimOn(date, false), diamonds);
    }
    // Eight screens were opened in all, but only two claims succeeded, so the index stands at 2.
    EXPECT_EQ(Prefs::GetInt("UIDAYSIGNREWARDINDEX", -9), 2);
}

TEST_F(UIDaySignScreen, TheCloseButtonPlaysTheClickAndCloses) {
    Launch(Day(2024, 6, 4));
    GameObject* screen = Open();
    TapNode(*screen, "Panel/CloseButton");
    EXPECT_EQ(LiveObjectsNamed("UIDaySign"), 0);
    EXPECT_EQ(Plays("button"), 1u);
}

TEST_F(UIDaySignScreen, TheTemplateLoadsCleanlyAndShowsTheCycleAmounts) {
    // The capture begins before Launch here, because the date line checked at the end is logged
    // then and not when the screen opens.
    LogCapture log;
    Launch(Day(2024, 6, 4));
    GameObject* screen = Open();
    for (const auto& line : log.Lines())
        if (line.level != LogLevel::Info) ADD_FAILURE() << line.text;
    // The nodes are numbered Day1 to Day7 while the reward table counts from 0, hence n + 1 in the
    // path.
    for (int n = 0; n < 7; ++n) {
        GameObject* amount = Node(*screen, "Panel/Day" + std::to_string(n + 1) + "/Amount");
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(amount->GetComponent<Text>()->text, "x" + std::to_string(UIDaySign::RewardDiamong[n]));
    }
    EXPECT_TRUE(log.Contains(LogLevel::Info, "######2024-06-04 09:00:00"));
}

// The menu with its own canvas, the desktop keys and the red dot on 签到.
class UIDaySignMenu : public DaySignScene {
protected:
    GameObject* menu = nullptr;

    // The menu template brings its own canvas, so the base scene must not add one. The constructor
    // sets this because SetUp of the base class runs before the rest of this SetUp.
    UIDaySignMenu() { withMainCanvas = false; }
    void SetUp() override {
        DaySignScene::SetUp();
        // The menu and race types must be registered before MainUI is instantiated, since the
        // template is built from them.
        game::RegisterMenuContent();
        game::RegisterRaceUiTypes();
        Prefs::SetInt("UserAgreePrivacy", 1);
        GameObject* host = GameObject::Create("DesktopKeys");
        host->AddComponent<game::DesktopKeys>();
        menu = Resources::Instantiate("MainUI");
        ASSERT_NE(menu, nullptr);
        Frame();
    }
    // Press and release are injected together and seen by the first frame. The second frame lets
    // what the key caused, such as a closed pop-up, take effect before the test looks.
    void Press(Key key) {
        input->InjectKey(key, true);
        input->InjectKey(key, false);
        Frame();
        Frame();
    }
    // A missing dot is reported as a failure and then answered with false, so the helper does not
    // go through a null pointer. The dot counts as shown only if its parents are active too.
    bool DotShown() {
        GameObject* dot = Node(*menu, "PageButtons/DaySignButton/RedDot/Dot");
        EXPECT_NE(dot, nullptr);
        return dot && dot->ActiveInHierarchy();
    }
};

TEST_F(UIDaySignMenu, TheRedDotFollowsTodaysClaimAndTheKeysWorkTheScreen) {
    EXPECT_FALSE(DotShown()) << "no date yet";
    Launch(Day(2024, 6, 4));
    EXPECT_TRUE(DotShown());

    TapNode(*menu, "PageButtons/DaySignButton");
    ASSERT_EQ(LiveObjectsNamed("UIDaySign"), 1);
    Press(Key::Enter); // the plain claim: a key never asks for an ad
    EXPECT_EQ(network->shows, 0);
    EXPECT_EQ(PlayerData::DiamondCount(), 30);
    // The dot must go out while the sign-in screen is still open over the menu, without the menu
    // being rebuilt.
    EXPECT_FALSE(DotShown());

    Press(Key::Escape); // the reward pop-up
    EXPECT_EQ(LiveObjectsNamed("UIAlertTexture"), 0);
    EXPECT_EQ(LiveObjectsNamed("UIDaySign"), 1);
    Press(Key::Escape);
    EXPECT_EQ(LiveObjectsNamed("UIDaySign"), 0);

    // The same menu object is still alive, so the new date alone has to bring the dot back.
    Launch(Day(2024, 6, 5));
    EXPECT_TRUE(DotShown());
}

} // namespace
} // namespace day_sign_test
