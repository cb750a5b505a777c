/*
 * Stores the item id of each equipment slot as a preference and looks the items up in the
 * inventory by that id. Nothing is cached here, so each getter reads the preference again. Storing
 * an id does not check that such an item exists.
 */
#include "game/equipment/EquipData.h"

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "game/equipment/ReadWriteEquipsData.h"

namespace game {

namespace {

struct Slot {
    const char* key;
    int defaultID;
};

// By slot number: back wheel, body, front wheel.
constexpr Slot kSlots[] = {{EquipData::kBackWheelKey, 0}, {EquipData::kBodyKey, 1}, {EquipData::kFrontWheelKey, 2}};

// The slot is used as an index unchecked, so the table rows must stay in the order of the slot
// constants.
int StoredID(int slot) { return engine::Prefs::GetInt(kSlots[slot].key, kSlots[slot].defaultID); }

} // namespace

int EquipData::EquipBackWheelID() { return StoredID(kBackWheelSlot); }
int EquipData::EquipBodyID() { return StoredID(kBodySlot); }
int EquipData::EquipFrontWheelID() { return StoredID(kFrontWheelSlot); }

std::shared_ptr<Equip> EquipData::EquipBackWheel() { return ReadWriteEquipsData::GetEquipDataCopyByID(EquipBackWheelID()); }
std::shared_ptr<Equip> EquipData::EquipBody() { return ReadWriteEquipsData::GetEquipDataCopyByID(EquipBodyID()); }
std::shared_ptr<Equip> EquipData::EquipFrontWheel() { return ReadWriteEquipsData::GetEquipDataCopyByID(EquipFrontWheelID()); }

// Compares ids without an inventory lookup. Before anything is stored, 0, 1 and 2 count as in use
// through their defaults.
bool EquipData::IsInUse(int id) {
    return id == EquipBackWheelID() || id == EquipBodyID() || id == EquipFrontWheelID();
}

void EquipData::SetEquip(int point, int equipID) {
    // Slots such as -1 or 3 would index outside the table; they leave the preferences untouched.
    if (point < 0 || point >= static_cast<int>(std::size(kSlots))) {
        engine::Log::Warning("EquipData: there is no slot ", point, "; item ", equipID, " not equipped");
        return;
    }
    engine::Prefs::SetInt(kSlots[point].key, equipID);
    engine::Prefs::Save();
}

} // namespace game
