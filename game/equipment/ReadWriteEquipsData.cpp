#include "game/equipment/ReadWriteEquipsData.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/platform/App.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Prefs.h"
#include "game/audio/SoundEmitter.h"
#include "game/equipment/EquipData.h"
#include "game/equipment/EquipFixedProperty.h"
#include "game/equipment/ReadWriteUserData.h"

namespace game {

std::vector<std::shared_ptr<Equip>> ReadWriteEquipsData::Equips;
std::string ReadWriteEquipsData::FilePath;

namespace {

// Look-ups that failed and said so since the inventory last changed.
std::set<int> g_reportedMissingIDs;

// Why the inventory text is damaged beyond use, or nothing when it is not.
std::optional<std::string> InventoryDamage(const std::string& text, const std::string& path,
                                           std::optional<nlohmann::ordered_json>& tree) {
    if (text.empty()) return "empty";
    tree = engine::ParseOrderedJson(text, path);
    if (!tree) return "not JSON";
    const auto array = tree->is_object() ? tree->find("gameData") : tree->end();
    if (array == tree->end() || !array->is_array()) return "no \"gameData\" array";
    return std::nullopt;
}

// Keeps `text` as path.damaged.N, the first free N; an identical copy already
// kept is reused. Once all numbers are taken, the newest goes over the last one.
std::optional<std::string> KeepDamagedCopy(const std::string& path, const std::string& text) {
    std::string chosen;
    for (int n = 1; n <= ReadWriteEquipsData::kMaxDamagedCopies; ++n) {
        const std::string copy = path + ReadWriteEquipsData::kDamagedSuffix + std::to_string(n);
        std::error_code ec;
        const auto type = std::filesystem::symlink_status(copy, ec).type();
        if (type == std::filesystem::file_type::not_found) {
            chosen = copy;
            break;
        }
        if (type == std::filesystem::file_type::regular && engine::Files::ReadAll(copy) == text) return copy;
        if (n == ReadWriteEquipsData::kMaxDamagedCopies && type == std::filesystem::file_type::regular) chosen = copy;
    }
    if (chosen.empty() || !engine::Files::WriteAtomic(chosen, text)) return std::nullopt;
    return chosen;
}

// The damaged file kept aside and the default inventory written over it, with
// its items equipped. False (the file left as it is) when no copy could be kept.
bool RecoverDamagedInventory(const std::string& path, const std::string& text, const std::string& damage) {
    const std::optional<std::string> copy = KeepDamagedCopy(path, text);
    if (!copy) {
        engine::Log::Error("ReadWriteEquipsData: the inventory ", path, " is damaged (", damage,
                           ") and no copy of it could be kept; it is left as it is and the inventory is empty");
        return false;
    }
    if (!ReadWriteUserData<Equip>::CreatDefaultData(ReadWriteEquipsData::kDefaultDataName, path)) {
        engine::Log::Error("ReadWriteEquipsData: the inventory ", path, " is damaged (", damage, "); kept as ", *copy,
                           ", but the default inventory could not be written");
        return false;
    }
    // The ids the slots held belonged to the lost inventory.
    for (const char* key : {EquipData::kBackWheelKey, EquipData::kBodyKey, EquipData::kFrontWheelKey})
        engine::Prefs::DeleteKey(key);
    engine::Prefs::Save();
    engine::Log::Error("ReadWriteEquipsData: the inventory ", path, " was damaged (", damage, "); kept it as ", *copy,
                       " and started again from the default inventory");
    return true;
}

using Store = ReadWriteUserData<Equip>;
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

// Position of the first record with that id, or -1.
int IndexOfID(int id) {
    const auto& list = ReadWriteEquipsData::Equips;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->ID == id) return static_cast<int>(i);
    return -1;
}

int IndexOf(const std::shared_ptr<Equip>& record) {
    const auto& list = ReadWriteEquipsData::Equips;
    auto it = std::find(list.begin(), list.end(), record);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// One above the largest id, never negative. Should the largest id already be
// INT32_MAX (only a damaged file gets there), the smallest free id instead.
int NextID() {
    const auto& list = ReadWriteEquipsData::Equips;
    if (list.empty()) return 0;
    const int largest = ReadWriteEquipsData::GetEquipsMaxID();
    if (largest < kIntMax) return std::max(largest + 1, 0);
    std::set<int> used;
    for (const auto& e : list) used.insert(e->ID);
    int id = 0;
    while (used.count(id)) ++id;
    engine::Log::Warning("ReadWriteEquipsData: ids have reached the largest integer; using free id ", id);
    return id;
}

EquipLevelType BoxQuality(int point) {
    auto count = [] { return ReadWriteEquipsData::EuipPointClickCount(0); };
    EquipLevelType quality = EquipLevelType::Common;
    switch (point) {
    case 0: {
        // Three counts in this order; a later hit overrides an earlier one.
        const int c1 = count(), c2 = count(), c3 = count();
        if (c1 % 5 == 0) quality = EquipLevelType::Rare;
        if (c2 % 19 == 0) quality = EquipLevelType::Legend;
        if (c3 % 71 == 0) quality = EquipLevelType::Legend;
        break;
    }
    case 1: break;
    case 2:
        if (count() % 3 == 1) quality = EquipLevelType::Rare;
        break;
    case 3:
        quality = EquipLevelType::Rare;
        if (count() % 3 == 1) quality = EquipLevelType::Legend;
        break;
    case 4:
        quality = EquipLevelType::Legend;
        if (count() % 3 == 0) quality = EquipLevelType::Epic;
        break;
    default: break;
    }
    return quality;
}

} // namespace

void ReadWriteEquipsData::Initialize() {
    FilePath = engine::App::PersistentDataPath().string() + kFileName;
    UpdateEquipsData(FilePath);
}

void ReadWriteEquipsData::UpdateEquipsData(const std::string& path) {
    if (path.empty()) {
        engine::Log::Error("ReadWriteEquipsData: no inventory file yet (Initialize has not run)");
        Equips.clear();
        return;
    }
    std::error_code ec;
    g_reportedMissingIDs.clear();
    // Only a file that is really not there is made afresh; a folder we cannot look
    // into must not get its inventory overwritten with the defaults.
    if (std::filesystem::status(path, ec).type() == std::filesystem::file_type::not_found)
        Store::CreatDefaultData(kDefaultDataName, path);
    std::vector<Equip> loaded;
    std::optional<std::string> text = engine::Files::ReadAll(path);
    std::optional<nlohmann::ordered_json> tree;
    std::optional<std::string> damage = text ? InventoryDamage(*text, path, tree) : std::nullopt;
    if (damage && RecoverDamagedInventory(path, *text, *damage)) {
        text = engine::Files::ReadAll(path);
        damage = text ? InventoryDamage(*text, path, tree) : std::nullopt;
    }
    if (!text) {
        loaded = Store::GetGameData(path); // says why it cannot be read
    } else if (tree && !damage) {
        loaded = Store::GameDataOf(*tree, path);
    }
    std::vector<std::shared_ptr<Equip>> fresh;
    fresh.reserve(loaded.size());
    for (Equip& e : loaded) fresh.push_back(std::make_shared<Equip>(std::move(e)));
    Equips = std::move(fresh);
}

void ReadWriteEquipsData::RegisterStartHook(engine::Runtime& runtime) {
    runtime.AddStartHook([] { Initialize(); });
}

std::shared_ptr<Equip> ReadWriteEquipsData::GetEquipDataByID(int ID) {
    std::shared_ptr<Equip> found;
    int matches = 0;
    for (const auto& e : Equips)
        if (e->ID == ID && matches++ == 0) found = e;
    if (matches == 1) return found;
    if (!g_reportedMissingIDs.insert(ID).second) return nullptr;
    engine::Log::Warning("Elements of Equips dont find ID:", ID, "\n",
                         matches == 0 ? "Sequence contains no matching element"
                                      : "Sequence contains more than one matching element");
    return nullptr;
}

std::shared_ptr<Equip> ReadWriteEquipsData::GetEquipDataCopyByID(int ID) {
    std::shared_ptr<Equip> record = GetEquipDataByID(ID);
    return record ? std::make_shared<Equip>(record->Project()) : nullptr;
}

std::vector<std::shared_ptr<Equip>> ReadWriteEquipsData::GetEquipsDataCopy() {
    std::vector<std::shared_ptr<Equip>> live;
    for (const auto& e : Equips)
        if (e->ID >= 0) live.push_back(e);
    return live;
}

int ReadWriteEquipsData::GetEquipsMaxID() {
    int largest = kIntMin;
    for (const auto& e : Equips) largest = std::max(largest, e->ID);
    return largest;
}

int ReadWriteEquipsData::GetEquipsMinID() {
    int smallest = kIntMax;
    for (const auto& e : Equips) smallest = std::min(smallest, e->ID);
    return smallest;
}

int ReadWriteEquipsData::GetEquipsFreezeID() {
    for (const auto& e : Equips)
        if (e->ID < 0) return e->ID;
    return kIntMax;
}

int ReadWriteEquipsData::AddeEquipDataWhithUpdat(Equip& equip) {
    equip.ID = NextID();
    bool written;
    const int smallest = GetEquipsMinID();
    if (smallest < 0) {
        // The lowest placeholder (the latest deletion) is reused first.
        written = Store::UpdateGameData(equip, IndexOfID(smallest), FilePath);
    } else {
        written = Store::AddGameData(equip, FilePath);
    }
    UpdateEquipsData(FilePath);
    if (!written) {
        engine::Log::Error("ReadWriteEquipsData: item \"", equip.Name, "\" could not be added to ", FilePath);
        equip.ID = -1;
    }
    return equip.ID;
}

bool ReadWriteEquipsData::UpdateEquipDataWhithUpdat(const Equip& equip) {
    const std::shared_ptr<Equip> record = GetEquipDataByID(equip.ID);
    if (!record) return false;
    return UpdateEquipDataWhithUpdat(equip, IndexOf(record), FilePath);
}

bool ReadWriteEquipsData::UpdateEquipDataWhithUpdat(const Equip& equip, int index, const std::string& path) {
    const bool written = Store::UpdateGameData(equip, index, path);
    UpdateEquipsData(path);
    return written;
}

namespace {

// A placeholder with the id `below` the smallest one, clamped into INT32_MIN..-1.
Equip Placeholder(long long below) {
    Equip placeholder = EquipFixedProperty::MotorcycleBody(0);
    placeholder.ID = static_cast<int>(std::clamp<long long>(below, kIntMin, -1));
    return placeholder;
}

} // namespace

bool ReadWriteEquipsData::DeleteEquipDataWhithUpdat(int equipID) {
    const Equip placeholder = Placeholder(static_cast<long long>(GetEquipsMinID()) - 1);
    const std::shared_ptr<Equip> record = GetEquipDataByID(equipID);
    if (!record) return false;
    return UpdateEquipDataWhithUpdat(placeholder, IndexOf(record), FilePath);
}

bool ReadWriteEquipsData::MergeEquipsWhithUpdat(const Equip& survivor, int removedA, int removedB) {
    const std::shared_ptr<Equip> kept = GetEquipDataByID(survivor.ID);
    const std::shared_ptr<Equip> a = GetEquipDataByID(removedA);
    const std::shared_ptr<Equip> b = GetEquipDataByID(removedB);
    if (!kept || !a || !b || kept == a || kept == b || a == b) {
        engine::Log::Error("ReadWriteEquipsData: merge of ", survivor.ID, ", ", removedA, " and ", removedB,
                           " needs three different items; nothing written");
        return false;
    }
    const long long smallest = GetEquipsMinID();
    // The same placeholders the two deletions one after the other would give.
    const std::pair<int, Equip> edits[] = {{IndexOf(kept), survivor},
                                           {IndexOf(a), Placeholder(std::min(smallest, 0LL) - 1)},
                                           {IndexOf(b), Placeholder(std::min(smallest, 0LL) - 2)}};
    const bool written = UserDataFiles::EditGameData(FilePath, [&](nlohmann::ordered_json& gameData) {
        for (const auto& [index, item] : edits) {
            if (index < 0 || static_cast<size_t>(index) >= gameData.size()) {
                engine::Log::Error("ReadWriteEquipsData: ", FilePath, " holds ", gameData.size(),
                                   " elements, not element ", index, "; merge not written");
                return false;
            }
        }
        for (const auto& [index, item] : edits) gameData[static_cast<size_t>(index)] = item.ToJson();
        return true;
    });
    UpdateEquipsData(FilePath);
    if (!written) engine::Log::Error("ReadWriteEquipsData: merge into item ", survivor.ID, " was not written");
    return written;
}

void ReadWriteEquipsData::SortEquips() {
    std::vector<Equip> sorted;
    sorted.reserve(Equips.size());
    for (const auto& e : Equips) sorted.push_back(*e);
    // Stable, so items of equal score keep their relative order from sort to sort.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Equip& a, const Equip& b) { return a.CompareTo(b) < 0; });
    // One whole-file write for the new order: writing record by record would leave
    // an item doubled and another lost if the game stopped half way.
    (void)Store::UpdateGameData(sorted, FilePath);
    UpdateEquipsData(FilePath);
}

int ReadWriteEquipsData::EuipPointClickCount(int point) {
    const std::string key = kBoxCounterKey + std::to_string(point);
    const int stored = engine::Prefs::GetInt(key, 0);
    // Wraps to 1 instead of overflowing; the quality rules only look at remainders.
    const int count = stored == kIntMax ? 1 : stored + 1;
    engine::Prefs::SetInt(key, count);
    return count;
}

Equip ReadWriteEquipsData::AddeRangeEquipWhithUpdat(int point) {
    // One box in three holds a body, the others a wheel (a bike needs two wheels,
    // and there are six times as many wheel designs).
    Equip item = engine::Random::Range(0, 3) == 0
                     ? EquipFixedProperty::MotorcycleBody(engine::Random::Range(0, EquipFixedProperty::MotorcycleBodyCount))
                     : EquipFixedProperty::MotorcycleWheel(engine::Random::Range(0, EquipFixedProperty::MotorcycleWheelCount));
    item.Level = 0;
    item.m_EquipLevelType = std::string(EquipLevelTypeName(BoxQuality(point)));
    SoundEmitter::PlayAudioClipSound("adddaysignreward");
    return item;
}

} // namespace game
