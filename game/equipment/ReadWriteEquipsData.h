// The player's inventory: the file "/equipData.json" in the persistent data
// folder, made from the text resource "EquipDefaultData" when missing, and its
// mirror `Equips`, reloaded whole after every write. Deleted items stay in the
// file as placeholders with negative ids, reused by later additions. Main thread only.
//
// A damaged file (empty, not JSON, no "gameData" array) is kept
// byte for byte as "equipData.json.damaged.N" beside it (at most
// kMaxDamagedCopies), and the inventory starts again from the default data with
// the default items equipped, so the player always has a bike. A file that
// cannot be read at all (a folder in its place, no permission) is left alone.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/equipment/Equip.h"

namespace engine {
class Runtime;
}

namespace game {

class ReadWriteEquipsData {
public:
    // Every record in file order, placeholders included. A reload replaces every
    // record: whoever keeps one across a write keeps a detached copy.
    static std::vector<std::shared_ptr<Equip>> Equips;
    static std::string FilePath;

    static constexpr const char* kFileName = "/equipData.json";
    static constexpr const char* kDefaultDataName = "EquipDefaultData";
    static constexpr const char* kBoxCounterKey = "AdvertisingBoxClickCount";
    static constexpr const char* kDamagedSuffix = ".damaged.";
    // Past this many, the newest copy takes the last number; the oldest stay.
    static constexpr int kMaxDamagedCopies = 5;

    // The start-up load: FilePath from the persistent data folder, then UpdateEquipsData.
    static void Initialize();
    // Makes the file from the default data when none exists, then reloads Equips from it.
    static void UpdateEquipsData(const std::string& path);
    // Runs Initialize once the first scene has loaded.
    static void RegisterStartHook(engine::Runtime& runtime);

    // The record with that ID; null when there is none or more than one (a warning,
    // once per ID until the inventory changes: callers look up every frame).
    static std::shared_ptr<Equip> GetEquipDataByID(int ID);
    // The same, as a detached copy.
    static std::shared_ptr<Equip> GetEquipDataCopyByID(int ID);
    // The live records (ID >= 0) in file order; the records are shared, not copied.
    static std::vector<std::shared_ptr<Equip>> GetEquipsDataCopy();
    // Largest ID (INT32_MIN for an empty list), smallest ID (INT32_MAX), first negative ID (INT32_MAX).
    static int GetEquipsMaxID();
    static int GetEquipsMinID();
    static int GetEquipsFreezeID();

    // Gives `equip` the next ID, writes it over the lowest placeholder or appends it,
    // and returns the ID (also left in equip.ID); -1 when nothing could be written.
    static int AddeEquipDataWhithUpdat(Equip& equip);
    static int AddeEquipDataWhithUpdat(Equip&& equip) { return AddeEquipDataWhithUpdat(equip); }
    // Writes `equip` over the record with the same ID; nothing for a missing or
    // duplicated ID. True when the file took it.
    static bool UpdateEquipDataWhithUpdat(const Equip& equip);
    static bool UpdateEquipDataWhithUpdat(const Equip& equip, int index, const std::string& path);
    // Overwrites the item in place with a placeholder of the next negative ID.
    static bool DeleteEquipDataWhithUpdat(int equipID);
    // A merge in one file write: `survivor` over its own record, the two others
    // replaced by placeholders (the next two negative ids), then a reload. Either
    // all of it lands or nothing does (false, logged).
    static bool MergeEquipsWhithUpdat(const Equip& survivor, int removedA, int removedB);
    // Best quality first, then highest level; ids stay, the file is rewritten in the new order.
    static void SortEquips();

    // Advances the box counter of that kind and returns the new count.
    static int EuipPointClickCount(int point);
    // A fresh item drawn for box kind `point` (0..4); not added to the inventory.
    static Equip AddeRangeEquipWhithUpdat(int point);
};

} // namespace game
