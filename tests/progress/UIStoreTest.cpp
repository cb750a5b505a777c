/*
 * Exercises the store by pressing its buttons and comparing the balance, the inventory, the top
 * bar, and the pop-ups or toasts that result. The tests share one pattern: set the counters, open
 * the store, press, check, then clear the layer so that one case's messages do not count in the
 * next. Purchases are driven both to success and to refusal, at prices one diamond short, with
 * failing saves, and with videos that end early or after the store has closed. One test forks a
 * child process, because the file size limit it needs would affect the whole process.
 */
#include <csignal>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/ui/Button.h"
#include "game/scenes/DesktopKeys.h"
#include "tests/platform/FailingPreferenceStore.h"
#include "tests/progress/StoreTestSupport.h"

namespace store_test {
namespace {

// The position in the array is the pack number that the tests pass around, so the order must be
// kept.
constexpr const char* kPackButton[] = {"StorePanel/Packs/Pack0/BuyButton", "StorePanel/Packs/Pack1/BuyButton",
                                       "StorePanel/Packs/Pack2/BuyButton"};
// Box 0 has a video button where the others have a buy button. It is paid for by watching and not
// with diamonds.
constexpr const char* kBoxButton[] = {"StorePanel/Boxes/Box0/VideoButton", "StorePanel/Boxes/Box1/BuyButton",
                                      "StorePanel/Boxes/Box2/BuyButton", "StorePanel/Boxes/Box3/BuyButton",
                                      "StorePanel/Boxes/Box4/BuyButton"};

class UIStoreTest : public StoreScene {
protected:
    // The pill texts in the store's own top bar: level, gold, diamonds.
    static std::vector<std::string> TopBar(GameObject& store) {
        // The fixed order is level, gold, diamonds: the tests read gold as [1] and diamonds as
        // [2].
        return {TextAt(store, "UIPlayerData/UIElementLevel/Count"), TextAt(store, "UIPlayerData/UIElementGold/Count"),
                TextAt(store, "UIPlayerData/UIElementDiamond/Count")};
    }
    // The one new live item after a purchase, found by an id the inventory did not hold before.
    static std::shared_ptr<game::Equip> NewItem(const std::vector<int>& before) {
        // Stays null if every ID was already known. If several items were new, the last one would
        // win, so callers check the item count as well where that matters.
        std::shared_ptr<game::Equip> found;
        for (const auto& e : ReadWriteEquipsData::GetEquipsDataCopy())
            if (std::find(before.begin(), before.end(), e->ID) == before.end()) found = e;
        return found;
    }
    static std::vector<int> LiveIDs() {
        std::vector<int> ids;
        // A snapshot taken before a purchase is what NewItem compares against, and comparing two
        // snapshots shows that a refusal changed nothing.
        for (const auto& e : ReadWriteEquipsData::GetEquipsDataCopy()) ids.push_back(e->ID);
        return ids;
    }
    // Both buttons pressed within one frame, before any pop-up can stand in the way
    // of the second (as a key press and a tap, or two queued clicks, arrive).
    static void PressBothInOneFrame(GameObject& root, const std::string& first, const std::string& second) {
        for (const std::string& path : {first, second}) {
            Button* button = Node(root, path)->GetComponent<Button>();
            // An ASSERT in a helper leaves only the helper. The calling test goes on, but is
            // already marked as failed.
            ASSERT_NE(button, nullptr) << path;
            button->onClick.Raise();
        }
    }
};

TEST_F(UIStoreTest, OpensCleanlyWithPackTextsAtTheLevelAndTheCountersInItsTopBar) {
    struct Case {
        int level;
        std::vector<std::string> packs;
    };
    // The gold in a pack grows with the player's level: the small pack gives 420 at stored level 0
    // and 1320 at level 5.
    for (const Case& c : {Case{0, {"420", "1120", "2800"}}, Case{5, {"1320", "3520", "8800"}}}) {
        SetCounters(c.level, 1234, 56);
        // Capturing starts before the store opens, so a warning from loading its template also
        // fails the test.
        LogCapture log;
        GameObject* store = OpenStore();
        ASSERT_NE(store, nullptr);
        for (const auto& line : log.Lines())
            if (line.level != LogLevel::Info) ADD_FAILURE() << line.text;
        EXPECT_EQ(TextAt(*store, "StorePanel/Packs/Pack0/GoldCount"), c.packs[0]);
        EXPECT_EQ(TextAt(*store, "StorePanel/Packs/Pack1/GoldCount"), c.packs[1]);
        EXPECT_EQ(TextAt(*store, "StorePanel/Packs/Pack2/GoldCount"), c.packs[2]);
        // Levels are stored from zero but shown from one, so a stored 5 reads "6" in the bar.
        EXPECT_EQ(TopBar(*store), (std::vector<std::string>{std::to_string(c.level + 1), "1234", "56"}));
        store->GetComponent<UIStore>()->CloseUI();
        Frame();
    }
}

TEST_F(UIStoreTest, APackTradesItsDiamondsForGoldAndShowsTheGold) {
    struct Case {
        int pack, diamonds;
        int diamondsAfter, goldAfter;
        const char* shown; // the result's caption, or null for a refusal
    };
    // The packs cost 30, 80 and 200 diamonds. 100 - 80 leaves 20, 30 and 200 are exact balances
    // that must be accepted, and 199 is one short, so both counters stay as they were.
    const Case cases[] = {
        {1, 100, 20, 1000 + 1120, "金币+1120"},
        {0, 30, 0, 1000 + 420, "金币+420"},
        {2, 200, 0, 1000 + 2800, "金币+2800"},
        {2, 199, 199, 1000, nullptr},
        {0, 0, 0, 1000, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("pack " + std::to_string(c.pack) + " with " + std::to_string(c.diamonds));
        SetCounters(0, 1000, c.diamonds);
        GameObject* store = OpenStore();
        TapNode(*store, kPackButton[c.pack]);
        EXPECT_EQ(PlayerData::DiamondCount(), c.diamondsAfter);
        EXPECT_EQ(PlayerData::GoldCount(), c.goldAfter);
        // The bar is read right after the tap, so the widgets must have been told of the change
        // and not just the stored balance.
        EXPECT_EQ(TopBar(*store)[1], std::to_string(c.goldAfter));
        EXPECT_EQ(TopBar(*store)[2], std::to_string(c.diamondsAfter));
        const std::vector<GameObject*> results = Open(UIStore::kGoldResult);
        if (c.shown) {
            ASSERT_EQ(results.size(), 1u);
            EXPECT_EQ(TextAt(*results[0], "Panel/Name"), c.shown);
            EXPECT_EQ(PictureAt(*results[0], "Panel/Icon"), Resources::Load<Texture>(UIStore::kGoldPicture));
            EXPECT_TRUE(Toasts().empty());
        } else {
            EXPECT_TRUE(results.empty());
            EXPECT_EQ(Toasts(), std::vector<std::string>{UIStore::kNotEnoughDiamonds});
        }
        // Without this, the next case would find the old result or toast and its counts would be
        // wrong.
        ClearLayer();
    }
}

// A pack's diamonds and gold are one commit: when it fails the player keeps the
// diamonds, gets no gold, and is told.
TEST_F(UIStoreTest, APackThatCannotBeSavedCostsNothingAndGivesNothing) {
    auto failedCommits = std::make_shared<int>(0);
    // The failing store goes in before the counters are set, so that the starting balance is held
    // by the same store that later refuses the commit.
    Prefs::Install(std::make_unique<platform_test::CommitFailingStore>(failedCommits));
    SetCounters(0, 1000, 100);
    LogCapture log;
    GameObject* store = OpenStore();
    TapNode(*store, kPackButton[1]);
    EXPECT_GE(*failedCommits, 1);
    EXPECT_EQ(PlayerData::DiamondCount(), 100);
    EXPECT_EQ(PlayerData::GoldCount(), 1000);
    // The first two checks may have been answered from the cache. Dropping it and reading again
    // shows that the stored balance is unchanged as well.
    PlayerData::ResetCache();
    EXPECT_EQ(PlayerData::DiamondCount(), 100) << "stored";
    EXPECT_EQ(PlayerData::GoldCount(), 1000);
    EXPECT_EQ(TopBar(*store)[1], "1000") << "the widgets were told the balance went back";
    EXPECT_EQ(TopBar(*store)[2], "100");
    EXPECT_TRUE(Open(UIStore::kGoldResult).empty());
    EXPECT_EQ(Toasts(), std::vector<std::string>{UIStore::kPurchaseFailed});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not be saved"));
}

TEST_F(UIStoreTest, ADiamondBoxIsRefusedOneDiamondShortAndOtherwiseGivesOneItem) {
    struct Case {
        int box, diamonds;
        bool bought;
    };
    // Each refusal is one diamond below a price that another case meets or exceeds: 229 against
    // 230 for box 3, 29 against 30 for box 1.
    const Case cases[] = {{3, 229, false}, {3, 230, true}, {1, 30, true}, {1, 29, false},
                          {2, 80, true},   {4, 479, false}, {4, 500, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("box " + std::to_string(c.box) + " with " + std::to_string(c.diamonds));
        SetCounters(0, 0, c.diamonds);
        // Both the live IDs and the file text are taken before the purchase, because a refusal
        // must leave the inventory untouched in memory and on disk.
        const std::vector<int> before = LiveIDs();
        const std::string fileBefore = FileText();
        GameObject* store = OpenStore();
        TapNode(*store, kBoxButton[c.box]);

        // The price comes from the store itself, so the arithmetic here follows it. Box 3 with 230
        // diamonds ends at 0.
        const int price = *UIStore::BoxPrice(c.box);
        EXPECT_EQ(PlayerData::DiamondCount(), c.bought ? c.diamonds - price : c.diamonds);
        EXPECT_EQ(TopBar(*store)[2], std::to_string(PlayerData::DiamondCount()));
        const std::vector<GameObject*> results = Open(UIStore::kEquipResult);
        if (!c.bought) {
            EXPECT_EQ(LiveIDs(), before);
            EXPECT_EQ(FileText(), fileBefore);
            EXPECT_TRUE(results.empty());
            EXPECT_EQ(Toasts(), std::vector<std::string>{UIStore::kNotEnoughDiamonds});
        } else {
            ASSERT_EQ(LiveItems(), before.size() + 1);
            std::shared_ptr<game::Equip> item = NewItem(before);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->Level, 0);
            ASSERT_EQ(results.size(), 1u);
            // The pop-up shows the item that was written, not just any item.
            EXPECT_EQ(TextAt(*results[0], "Panel/Name"), game::EquipTitle(*item));
            EXPECT_EQ(PictureAt(*results[0], "Panel/Icon"), game::LoadEquipIcon(*item));
            EXPECT_EQ(PictureAt(*results[0], "Panel/Back"), game::LoadEquipBackground(*item));
            EXPECT_TRUE(Toasts().empty());
        }
        ClearLayer();
    }
}

TEST_F(UIStoreTest, TwoPurchasesInOneFrameEachCheckTheBalance) {
    // The 30-diamond box and the 30-diamond pack, pressed together: each press is
    // a purchase, and the second must see what the first has spent.
    struct Case {
        int diamonds;
        int purchases, diamondsAfter;
        size_t refusals;
    };
    // Both items cost 30. With 60 diamonds both go through, with 59 the first leaves 29 and the
    // second is refused, and with 29 both are refused, giving two toasts.
    for (const Case& c : {Case{60, 2, 0, 0}, Case{59, 1, 29, 1}, Case{29, 0, 29, 2}}) {
        SCOPED_TRACE(std::to_string(c.diamonds) + " diamonds");
        SetCounters(0, 0, c.diamonds);
        const size_t items = LiveItems();
        GameObject* store = OpenStore();
        PressBothInOneFrame(*store, kBoxButton[1], kPackButton[0]);
        Frame();
        // Gold starts at 0 and a small pack at level 0 gives 420, so the division yields the
        // number of packs bought. The remainder check makes sure no part of a pack was paid out.
        const int packs = PlayerData::GoldCount() / 420;
        EXPECT_EQ(PlayerData::GoldCount() % 420, 0);
        EXPECT_EQ(static_cast<int>(LiveItems() - items) + packs, c.purchases);
        EXPECT_EQ(PlayerData::DiamondCount(), c.diamondsAfter);
        EXPECT_EQ(Toasts().size(), c.refusals);
        ClearLayer();
    }
}

TEST_F(UIStoreTest, TheVideoBoxGivesAnItemOnlyForAWatchedVideoAndCostsNoDiamonds) {
    using Plume::Mob::Internal::Ads::AdsEvents;
    // networkAnswers plays the part of the ad network: it raises the events that would follow once
    // the video has been shown.
    struct Case {
        const char* name;
        bool videoLoaded;
        std::function<void()> networkAnswers;
        bool rewarded;
    };
    const Case cases[] = {
        {"watched to the reward", true,
         [] {
             AdsEvents::RaiseRewardedVideoGotRewardEvent("rv0");
             AdsEvents::RaiseRewardedVideoClosedEvent("rv0");
         },
         true},
        {"closed early", true, [] { AdsEvents::RaiseRewardedVideoClosedEvent("rv0"); }, false},
        {"failed to play", true, [] { AdsEvents::RaiseRewardedVideoFailedToPlayEvent("rv0", "no fill"); }, false},
        {"no video loaded", false, [] {}, false},
    };
    // For the rewarded case the events come in order, reward first and then closed. A close
    // without a reward, or a playback failure, must give nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets any video loaded by an earlier case, so "no video loaded" really starts without
        // one. The recorded native calls are cleared as well, so the count below covers this case
        // alone.
        PlumeMob::ResetForTests();
        native->calls.clear();
        if (c.videoLoaded) LoadRewardedVideo();
        SetCounters(0, 0, 500);
        const size_t items = LiveItems();
        GameObject* store = OpenStore();
        TapNode(*store, kBoxButton[0]);
        // Tapping with no video loaded must not even ask the native side to show one.
        EXPECT_EQ(native->Count("ShowRewardedVideoAd:rv0"), c.videoLoaded ? 1 : 0);
        EXPECT_EQ(LiveItems(), items) << "nothing before the video ends";
        c.networkAnswers();
        Frame();
        EXPECT_EQ(LiveItems(), items + (c.rewarded ? 1 : 0));
        EXPECT_EQ(Open(UIStore::kEquipResult).size(), c.rewarded ? 1u : 0u);
        // The balance of 500 could pay for any pack, so a charge made by mistake would show up
        // here.
        EXPECT_EQ(PlayerData::DiamondCount(), 500);
        EXPECT_TRUE(Toasts().empty());
        ClearLayer();
    }
}

TEST_F(UIStoreTest, AVideoThatEndsAfterTheStoreClosedStillDeliversTheItem) {
    using Plume::Mob::Internal::Ads::AdsEvents;
    LoadRewardedVideo();
    SetCounters(0, 0, 0);
    const std::vector<int> before = LiveIDs();
    GameObject* store = OpenStore();
    TapNode(*store, kBoxButton[0]);
    // The store is gone before the reward event arrives, so the delivery and its pop-up cannot
    // depend on the store object still being there.
    TapNode(*store, "StorePanel/CloseButton");
    EXPECT_EQ(LiveObjectsNamed(UIStore::kTemplate), 0);

    AdsEvents::RaiseRewardedVideoGotRewardEvent("rv0");
    Frame();
    std::shared_ptr<game::Equip> item = NewItem(before);
    ASSERT_NE(item, nullptr) << "the player watched the video";
    const std::vector<GameObject*> results = Open(UIStore::kEquipResult);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(TextAt(*results[0], "Panel/Name"), game::EquipTitle(*item));
}

// The inventory file cannot grow (a full disk, here a file size limit): the box
// is not delivered and its diamonds stay. In a child: the limit is process-wide.
TEST_F(UIStoreTest, ABoxWhoseItemCannotBeWrittenChargesNothing) {
    SetCounters(0, 0, 100);
    // The store is opened before the fork, so the child inherits a ready screen and needs to write
    // only the purchase itself.
    GameObject* store = OpenStore();
    const std::string before = FileText();
    const std::vector<int> ids = LiveIDs();

    // The child works on its own copy of memory, so neither the size limit nor the purchase
    // attempt reaches the parent's later tests.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
        // ignored, the write fails with an error that the store can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        // The limit equals the present file size, so the file can be rewritten up to that length
        // but one more item does not fit.
        const rlim_t limit = before.size();
        rlimit cap{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &cap);
        LogCapture quiet;
        TapNode(*store, kBoxButton[2]);
        // Test failures recorded in the child would be lost to the parent, so each check adds 0 or
        // 1 and the sum becomes the exit status. Leaving through _exit skips the cleanup that
        // belongs to the parent.
        int failures = 0;
        failures += PlayerData::DiamondCount() != 100;
        failures += LiveIDs() != ids;
        failures += Toasts() != std::vector<std::string>{UIStore::kPurchaseFailed};
        failures += !Open(UIStore::kEquipResult).empty();
        failures += !quiet.Contains(LogLevel::Error, "nothing charged");
        ::_exit(failures);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status to read, so a crash is told apart from failed
    // checks.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "checks that failed in the child";
    // The file on disk is shared with the child, so the parent can confirm that the failed write
    // left it whole.
    EXPECT_EQ(FileText(), before);
}

TEST_F(UIStoreTest, EscapeClosesTheStoreAndEnterBuysNothing) {
    SetCounters(0, 0, 500);
    GameObject* store = OpenStore();
    EXPECT_EQ(game::DesktopKeys::FocusedButton(), nullptr) << "Enter must not spend diamonds or start a video";
    Button* back = game::DesktopKeys::BackButton();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(&back->GetGameObject(), Node(*store, "StorePanel/CloseButton"));
    // The opening tap or earlier sounds may already have counted, so the click is measured as a
    // difference.
    const size_t clicks = Plays("button");
    EXPECT_TRUE(game::DesktopKeys::Press(back));
    Frame();
    EXPECT_EQ(LiveObjectsNamed(UIStore::kTemplate), 0);
    EXPECT_EQ(Plays("button"), clicks + 1);
    EXPECT_EQ(PlayerData::DiamondCount(), 500);

    // Over a result, the keys answer the result first.
    store = OpenStore();
    TapNode(*store, kBoxButton[1]);
    GameObject* result = Open(UIStore::kEquipResult).at(0);
    // With the result on top there is a focused button again, and it must belong to the result,
    // not to a purchase in the store beneath.
    Button* confirm = game::DesktopKeys::FocusedButton();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(&confirm->GetGameObject(), Node(*result, "Panel/OkButton"));
}

TEST_F(UIStoreTest, AnUnknownPackOrBoxBuysNothingAndSaysSo) {
    SetCounters(0, 0, 1000);
    GameObject* store = OpenStore();
    // The methods are called directly, because no button passes an index out of range.
    UIStore* screen = store->GetComponent<UIStore>();
    const size_t items = LiveItems();
    // These are the neighbours of the valid packs 0 to 2; the boxes below run from 0 to 4. Each
    // value has its own capture, so one warning cannot stand in for the other.
    for (int bad : {-1, 3}) {
        LogCapture log;
        screen->BuyGold(bad);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "BuyGold(" + std::to_string(bad) + ")"));
    }
    for (int bad : {-1, 5}) {
        LogCapture log;
        screen->AddOneEquip(bad);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "AddOneEquip(" + std::to_string(bad) + ")"));
    }
    // A frame is run before the checks, so a toast or purchase that takes effect a frame late
    // would still be caught.
    Frame();
    EXPECT_EQ(PlayerData::DiamondCount(), 1000);
    EXPECT_EQ(PlayerData::GoldCount(), 0);
    EXPECT_EQ(LiveItems(), items);
    EXPECT_TRUE(Toasts().empty());
}

} // namespace
} // namespace store_test
