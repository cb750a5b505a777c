/*
 * Checks the player's level, gold and diamonds through PlayerData, from the stored value to the
 * cached one and on to the change events. The fixture gives each test an empty memory store and a
 * cleared cache. Tests plant values directly with CryptoPrefs, and a planted value counts only if
 * the counter has not been read yet or ResetCache follows. The price formula needs no storage, so
 * it is tested without the fixture.
 */
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "ProgressTestSupport.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "game/progress/CryptoPrefs.h"
#include "game/progress/PlayerData.h"

namespace progress_test {
namespace {

using game::CryptoPrefs;
using game::PlayerData;

using PlayerDataStore = ProgressStore;

// The reset is needed because a level that was already read would otherwise hide the newly stored
// one.
void SetStoredLevel(int level) {
    CryptoPrefs::SetInt(PlayerData::GAME_LEVEL, level);
    PlayerData::ResetCache();
}

TEST_F(PlayerDataStore, FreshInstallStartsAtZero) {
    EXPECT_EQ(PlayerData::GameLevel(), 0);
    EXPECT_EQ(PlayerData::GoldCount(), 0);
    EXPECT_EQ(PlayerData::DiamondCount(), 0);
    EXPECT_EQ(PlayerData::GameOverRewardGold(), 70);
    EXPECT_EQ(PlayerData::GameOverRewardDiamond(), 10);
}

// The reward is 70 plus 30 for each level, and the exchange gives a fifth of it: level 2 gives 130
// and 26. The diamond reward stays at 10 whatever the level.
TEST_F(PlayerDataStore, RewardAndExchangeFollowTheLevel) {
    struct Case {
        int level, rewardGold, switchGold;
    };
    const std::vector<Case> cases{{0, 70, 14}, {1, 100, 20}, {2, 130, 26}, {3, 160, 32},
                                  {4, 190, 38}, {5, 220, 44}, {10, 370, 74}};
    for (const Case& c : cases) {
        SetStoredLevel(c.level);
        EXPECT_EQ(PlayerData::GameOverRewardGold(), c.rewardGold) << c.level;
        EXPECT_EQ(PlayerData::DiamondSwitchGold(), c.switchGold) << c.level;
        EXPECT_EQ(PlayerData::GameOverRewardDiamond(), 10) << c.level;
    }
}

// The division comes last and rounds down: level 2 costs 2 * 130 / 3 = 86. Levels of zero or less
// cost nothing; the bare formula would charge 20 for level -3.
TEST(PlayerDataFormulas, UpgradePriceByItemLevel) {
    struct Case {
        int level, price;
    };
    const std::vector<Case> cases{{INT_MIN, 0}, {-3, 0}, {0, 0},      {1, 33},     {2, 86},
                                  {3, 160},     {4, 253}, {5, 366}, {10, 1233}, {100, 102333}};
    for (const Case& c : cases) EXPECT_EQ(PlayerData::UpgradeEquipGold(c.level), c.price) << c.level;
    // Both written forms of the price agree.
    for (int n = 1; n <= 200; ++n) EXPECT_EQ(PlayerData::UpgradeEquipGold(n), n * (30 * n + 70) / 3) << n;
}

TEST_F(PlayerDataStore, SpendingStoresTheNewBalanceBeforeTellingListeners) {
    CryptoPrefs::SetInt(PlayerData::GOLD_COUNT, 120);
    std::vector<int> heard;
    std::vector<int> storedWhenHeard;
    auto sub = PlayerData::ActionGoldUpdate.Subscribe([&](int value) {
        heard.push_back(value);
        // Reads the store from inside the listener, which proves the new balance was written
        // before the event was raised. The fallback of -1 would reveal a missing value.
        storedWhenHeard.push_back(CryptoPrefs::GetInt(PlayerData::GOLD_COUNT, -1));
        EXPECT_EQ(PlayerData::GoldCount(), value);
    });
    PlayerData::ChangeGoldCount(-50);
    EXPECT_EQ(PlayerData::GoldCount(), 70);
    EXPECT_EQ(StoredPlaintext(PlayerData::GOLD_COUNT), "70");
    EXPECT_EQ(heard, std::vector<int>{70});
    EXPECT_EQ(storedWhenHeard, std::vector<int>{70});
}

// The name of each case is also the prefix its listener writes, so one comparison checks which
// event fired, how often and with what value. The cases share one store, but each touches a
// different counter.
TEST_F(PlayerDataStore, EachCounterRaisesOnlyItsOwnEvent) {
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<int()> read;
        int expected;
    };
    const std::vector<Case> cases{
        {"level", [] { PlayerData::AddOneLevel(); }, [] { return PlayerData::GameLevel(); }, 1},
        {"gold", [] { PlayerData::ChangeGoldCount(100); }, [] { return PlayerData::GoldCount(); }, 100},
        {"diamond", [] { PlayerData::ChangeDiamondCount(30); }, [] { return PlayerData::DiamondCount(); }, 30},
    };
    for (const Case& c : cases) {
        // Declared before the subscriptions, whose listeners hold a reference to it, so it
        // outlives them.
        std::vector<std::string> heard;
        auto level = PlayerData::ActionLevelUpdate.Subscribe([&](int v) { heard.push_back("level " + std::to_string(v)); });
        auto gold = PlayerData::ActionGoldUpdate.Subscribe([&](int v) { heard.push_back("gold " + std::to_string(v)); });
        auto diamond =
            PlayerData::ActionDiamongUpdate.Subscribe([&](int v) { heard.push_back("diamond " + std::to_string(v)); });
        c.change();
        EXPECT_EQ(c.read(), c.expected) << c.name;
        EXPECT_EQ(heard, std::vector<std::string>{std::string(c.name) + " " + std::to_string(c.expected)});
    }
}

TEST_F(PlayerDataStore, ACounterIsReadFromStorageOncePerRun) {
    CryptoPrefs::SetInt(PlayerData::DIAMOND_COUNT, 40);
    EXPECT_EQ(PlayerData::DiamondCount(), 40);
    CryptoPrefs::SetInt(PlayerData::DIAMOND_COUNT, 999); // behind PlayerData's back
    EXPECT_EQ(PlayerData::DiamondCount(), 40);
    // The change starts from the cached 40, not the stored 999, and overwrites the latter with 30.
    PlayerData::ChangeDiamondCount(-10);
    EXPECT_EQ(StoredPlaintext(PlayerData::DIAMOND_COUNT), "30");
}

TEST_F(PlayerDataStore, BalancesSaturateInsteadOfWrapping) {
    CryptoPrefs::SetInt(PlayerData::GOLD_COUNT, 10);
    // 10 + INT_MAX does not fit in an int, so the balance stops at INT_MAX. Reading it again after
    // the cache reset shows that the stored value stopped there too.
    PlayerData::ChangeGoldCount(INT_MAX);
    EXPECT_EQ(PlayerData::GoldCount(), INT_MAX);
    PlayerData::ResetCache();
    EXPECT_EQ(PlayerData::GoldCount(), INT_MAX);
}

TEST_F(PlayerDataStore, CountersSurviveARestartWithTheSqliteStore) {
    platform_test::TempDir data;
    engine::Prefs::Install(std::make_unique<engine::SqlitePreferenceStore>(data.Path()));
    PlayerData::AddOneLevel();
    PlayerData::AddOneLevel();
    PlayerData::ChangeGoldCount(250);
    PlayerData::ChangeDiamondCount(45);
    PlayerData::ChangeDiamondCount(-15);

    // A second store over the same folder replaces the first. Without the cache reset that
    // follows, the checks would pass on remembered values and prove nothing about the file.
    engine::Prefs::Install(std::make_unique<engine::SqlitePreferenceStore>(data.Path())); // the next run
    PlayerData::ResetCache();
    EXPECT_EQ(PlayerData::GameLevel(), 2);
    EXPECT_EQ(PlayerData::GoldCount(), 250);
    EXPECT_EQ(PlayerData::DiamondCount(), 30);
    // Level 2 read back from the file: 70 + 2 * 30.
    EXPECT_EQ(PlayerData::GameOverRewardGold(), 130);
}

} // namespace
} // namespace progress_test
