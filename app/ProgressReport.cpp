// motodrum_progress: prints what a data folder holds for the player, decrypted,
// as one JSON line on stdout, for the crash trials (tests/reliability) that check
// counters never go backwards. It opens the folder the way the game does, so a
// damaged store may be moved aside: point it at a copy, never at a live folder.
//
//   motodrum_progress --data-dir DIR [--assets DIR]
//   {"store":"disk","level":3,"gold":540,"diamonds":7,"values":{"GAMELEVEL":"ok",...},
//    "items":4,"upgrade_gold":1230}
//
// "values" says for each counter whether it is "ok", "missing" or "undecryptable";
// "upgrade_gold" is the gold the live items' levels cost, so gold plus it is what
// the player owns in gold whatever was upgraded. Exit 0 once printed, 2 on bad arguments.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/App.h"
#include "engine/platform/DesktopAppServices.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "game/equipment/Equip.h"
#include "game/equipment/ReadWriteEquipsData.h"
#include "game/equipment/ReadWriteUserData.h"
#include "game/progress/CryptoPrefs.h"
#include "game/progress/PlayerData.h"

namespace {

const char* ValueState(const char* key) {
    const std::string hashed = game::CryptoPrefs::GetHash(key);
    if (!engine::Prefs::HasKey(hashed)) return "missing";
    return game::CryptoPrefs::Decrypt(engine::Prefs::GetString(hashed, "")) ? "ok" : "undecryptable";
}

// Gold spent to bring an item from level 0 to `level`, one step at a time.
long long UpgradeGoldOf(int level) {
    long long total = 0;
    for (int l = 1; l <= level; ++l) total += game::PlayerData::UpgradeEquipGold(l);
    return total;
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path dataDir, assetsDir;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc && argv[i + 1][0] != '\0';
        if (std::strcmp(argv[i], "--data-dir") == 0 && hasValue) dataDir = argv[++i];
        else if (std::strcmp(argv[i], "--assets") == 0 && hasValue) assetsDir = argv[++i];
        else {
            std::fprintf(stderr, "usage: motodrum_progress --data-dir DIR [--assets DIR]\n");
            return 2;
        }
    }
    if (dataDir.empty()) {
        std::fprintf(stderr, "motodrum_progress: --data-dir is required (a copy of the folder to read)\n");
        return 2;
    }
    if (!assetsDir.empty()) engine::Resources::SetAssetRoot(assetsDir);
    engine::Settings::Load(engine::Resources::AssetRoot() / "settings");
    engine::App::Install(std::make_unique<engine::DesktopAppServices>(engine::DesktopAppOptions{.dataDir = dataDir}));
    auto store = std::make_unique<engine::SqlitePreferenceStore>(engine::App::PersistentDataPath());
    const bool onDisk = store->IsOnDisk();
    engine::Prefs::Install(std::move(store));

    using game::PlayerData;
    nlohmann::json out;
    out["store"] = onDisk ? "disk" : "memory";
    out["level"] = PlayerData::GameLevel();
    out["gold"] = PlayerData::GoldCount();
    out["diamonds"] = PlayerData::DiamondCount();
    out["values"] = {{PlayerData::GAME_LEVEL, ValueState(PlayerData::GAME_LEVEL)},
                     {PlayerData::GOLD_COUNT, ValueState(PlayerData::GOLD_COUNT)},
                     {PlayerData::DIAMOND_COUNT, ValueState(PlayerData::DIAMOND_COUNT)}};

    // Read only: the trial checks the file itself; this just prices its levels.
    const std::string inventory = engine::App::PersistentDataPath().string() + game::ReadWriteEquipsData::kFileName;
    int items = 0;
    long long upgradeGold = 0;
    if (std::filesystem::exists(inventory))
        for (const game::Equip& e : game::ReadWriteUserData<game::Equip>::GetGameData(inventory))
            if (e.ID >= 0) {
                ++items;
                upgradeGold += UpgradeGoldOf(e.Level);
            }
    out["items"] = items;
    out["upgrade_gold"] = upgradeGold;
    std::printf("%s\n", out.dump().c_str());
    engine::Prefs::Install(nullptr);
    return 0;
}
