/*
 * Checks that equipped items are kept as ids in Prefs, one per slot, and looked up in the stored
 * inventory when a slot is read. Each test loads an inventory first; SetEquip then writes an id,
 * and the slot getters return a copy of the record, or null if it is gone.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/equipment/EquipData.h"
#include "tests/equipment/EquipTestSupport.h"

using namespace game;
using engine::LogCapture;
using engine::LogLevel;
using equip_test::Item;

namespace {
class EquippedSlots : public equip_test::InventoryTest {};
}

TEST_F(EquippedSlots, EachSlotIsStoredUnderItsOwnKeyAndSavedAtOnce) {
    LoadItems(6);
    struct Case {
        int slot;
        const char* key;
        int id;
    } cases[] = {{0, "EQUIPBACKWHEELID", 4}, {1, "EQUIPBODYID", 5}, {2, "EQUIPFRONTWHEELID", 3}};
    for (const Case& c : cases) EquipData::SetEquip(c.slot, c.id);
    // Read from Prefs directly; -99 would show that the key was never written.
    for (const Case& c : cases) EXPECT_EQ(engine::Prefs::GetInt(c.key, -99), c.id) << c.key;
    EXPECT_EQ(EquipData::EquipBackWheelID(), 4);
    EXPECT_EQ(EquipData::EquipBodyID(), 5);
    EXPECT_EQ(EquipData::EquipFrontWheelID(), 3);
    EXPECT_EQ(EquipData::EquipBody()->ID, 5);
    EXPECT_TRUE(EquipData::IsInUse(3));
    EXPECT_FALSE(EquipData::IsInUse(0));

    LogCapture log;
    // Slots outside 0 to 2 store nothing, so item 0 stays unused.
    EquipData::SetEquip(3, 0);
    EquipData::SetEquip(-1, 0);
    EXPECT_FALSE(EquipData::IsInUse(0));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST_F(EquippedSlots, SetEquipChecksNothingAboutTheItem) {
    LoadItems(3);
    EquipData::SetEquip(1, 0); // a wheel in the body slot: the screen's rule, not the store's
    EXPECT_EQ(EquipData::EquipBody()->GetEquipType(), EquipType::MotorcycleWheel);
}

TEST_F(EquippedSlots, ADeletedItemEmptiesItsSlotButStaysInUse) {
    LoadItems(4);
    ReadWriteEquipsData::DeleteEquipDataWhithUpdat(1);
    LogCapture log;
    // Nothing here sets the body slot, which already refers to item 1. Deletion leaves that id in
    // place: IsInUse goes by the id, while EquipBody needs the record.
    EXPECT_EQ(EquipData::EquipBody(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Elements of Equips dont find ID:1"));
    EXPECT_TRUE(EquipData::IsInUse(1));
    EXPECT_NE(EquipData::EquipBackWheel(), nullptr);
}

TEST_F(EquippedSlots, SlotsReturnCopiesTheCallerMayChange) {
    LoadItems(3);
    EquipData::EquipFrontWheel()->Level = 20;
    EXPECT_EQ(ReadWriteEquipsData::GetEquipDataByID(2)->Level, 0);
}
