// The player's level, gold and diamonds: cached in memory, persisted through
// CryptoPrefs on every change, announced to the widgets; plus the economy formulas.
// Static, main thread only.
#pragma once

#include "engine/core/Event.h"

namespace game {

class PlayerData {
public:
    static constexpr const char* GAME_LEVEL = "GAMELEVEL";
    static constexpr const char* GOLD_COUNT = "GOLDCOUNT";
    static constexpr const char* DIAMOND_COUNT = "DIAMONDCOUNT";

    // Caches; -1 until first read from storage (and again if storage held a negative).
    static int gameLevel;
    static int gold;
    static int diamond;

    // Raised with the new value after each change has been stored.
    static engine::Event<int> ActionLevelUpdate;
    static engine::Event<int> ActionGoldUpdate;
    static engine::Event<int> ActionDiamongUpdate;

    // Wins so far (screens show GameLevel() + 1).
    static int GameLevel();
    static void AddOneLevel();

    static int GoldCount();
    // Adds `count` (negative spends); callers check affordability first.
    static void ChangeGoldCount(int count);

    static int DiamondCount();
    static void ChangeDiamondCount(int count);

    // Gold of one race reward at the current level: 30 * level + 70.
    static int GameOverRewardGold();
    static int GameOverRewardGoldAt(int level);
    // A race's results in one preference transaction: a level (when won), gold and
    // diamonds are all stored or, on failure (logged), none of them, caches included.
    static bool CreditRaceResults(bool levelUp, int gold, int diamonds);
    static int GameOverRewardDiamond();
    // Gold price of one upgrade step of an item at `level`; 0 for level <= 0.
    static int UpgradeEquipGold(int level);
    // Gold that one diamond buys in the store: GameOverRewardGold() / 5.
    static int DiamondSwitchGold();

    // Forgets the caches (not the stored values) so the next read loads again;
    // for a freshly installed preference store, such as in tests.
    static void ResetCache();
};

} // namespace game
