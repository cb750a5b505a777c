#include "game/progress/PlayerData.h"

#include <climits>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "game/progress/CryptoPrefs.h"

namespace game {

int PlayerData::gameLevel = -1;
int PlayerData::gold = -1;
int PlayerData::diamond = -1;

engine::Event<int> PlayerData::ActionLevelUpdate;
engine::Event<int> PlayerData::ActionGoldUpdate;
engine::Event<int> PlayerData::ActionDiamongUpdate;

namespace {

int& Loaded(int& cache, const char* key) {
    if (cache < 0) cache = CryptoPrefs::GetInt(key, 0);
    return cache;
}

// Balances saturate instead of wrapping: a huge reward must not turn into debt.
int SaturatingAdd(int a, int b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

// Cache, store, then tell the listeners: they may read the property and must see the new value.
// If the transaction this change is part of is undone, the cache is read again from
// the store (which the rollback put back) and announced: a value first read inside
// the transaction may itself have been part of what was undone.
void Change(int& cache, const char* key, int value, const engine::Event<int>& event) {
    if (engine::Prefs::InTransaction()) {
        engine::Prefs::OnRollback([&cache, &event, key] {
            cache = -1;
            event.Raise(Loaded(cache, key));
        });
    }
    cache = value;
    CryptoPrefs::SetInt(key, value);
    event.Raise(value);
}

} // namespace

int PlayerData::GameLevel() { return Loaded(gameLevel, GAME_LEVEL); }

void PlayerData::AddOneLevel() { Change(gameLevel, GAME_LEVEL, SaturatingAdd(GameLevel(), 1), ActionLevelUpdate); }

int PlayerData::GoldCount() { return Loaded(gold, GOLD_COUNT); }

void PlayerData::ChangeGoldCount(int count) { Change(gold, GOLD_COUNT, SaturatingAdd(GoldCount(), count), ActionGoldUpdate); }

int PlayerData::DiamondCount() { return Loaded(diamond, DIAMOND_COUNT); }

void PlayerData::ChangeDiamondCount(int count) {
    Change(diamond, DIAMOND_COUNT, SaturatingAdd(DiamondCount(), count), ActionDiamongUpdate);
}

namespace {

int Clamped(std::int64_t value) { return static_cast<int>(value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : value); }

} // namespace

int PlayerData::GameOverRewardGold() { return GameOverRewardGoldAt(GameLevel()); }

int PlayerData::GameOverRewardGoldAt(int level) { return Clamped(30LL * level + 70); }

bool PlayerData::CreditRaceResults(bool levelUp, int goldCount, int diamondCount) {
    engine::PrefsTransaction credit;
    if (levelUp) AddOneLevel();
    ChangeGoldCount(goldCount);
    ChangeDiamondCount(diamondCount);
    if (credit.Commit()) return true;
    engine::Log::Error("PlayerData: the race results could not be saved; nothing was credited");
    return false;
}

int PlayerData::GameOverRewardDiamond() { return 10; }

int PlayerData::UpgradeEquipGold(int level) {
    if (level <= 0) return 0;
    // The same as level * (30 * level + 70) / 3; 64-bit so a stray huge level cannot overflow.
    const std::int64_t n = level;
    return Clamped((30 * n + (n - 1) * (30 * n + 70) + 70) / 3);
}

int PlayerData::DiamondSwitchGold() { return GameOverRewardGold() / 5; }

void PlayerData::ResetCache() {
    gameLevel = -1;
    gold = -1;
    diamond = -1;
}

} // namespace game
