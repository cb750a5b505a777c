// The three equipped items, by slot: 0 back wheel, 1 body, 2 front wheel. Their
// ids live in the preference store in the clear; a slot whose id matches no live
// item in the inventory is empty.
#pragma once

#include <memory>

#include "game/equipment/Equip.h"

namespace game {

class EquipData {
public:
    static constexpr const char* kBackWheelKey = "EQUIPBACKWHEELID";
    static constexpr const char* kBodyKey = "EQUIPBODYID";
    static constexpr const char* kFrontWheelKey = "EQUIPFRONTWHEELID";
    static constexpr int kBackWheelSlot = 0;
    static constexpr int kBodySlot = 1;
    static constexpr int kFrontWheelSlot = 2;

    // Stored ids, defaulting to the default inventory's 0, 1 and 2.
    static int EquipBackWheelID();
    static int EquipBodyID();
    static int EquipFrontWheelID();

    // Detached copies of the equipped items; null (with a warning) for an empty slot.
    static std::shared_ptr<Equip> EquipBackWheel();
    static std::shared_ptr<Equip> EquipBody();
    static std::shared_ptr<Equip> EquipFrontWheel();

    // Whether `id` is stored in any slot (even if that item has gone).
    static bool IsInUse(int id);
    // Stores the id for slot 0..2 and makes it durable at once. Checks nothing about
    // the item: slot rules belong to the equipment screen.
    static void SetEquip(int point, int equipID);
};

} // namespace game
