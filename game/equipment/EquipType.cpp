/*
 * Converts equipment kinds to names and back, with the switch in EquipTypeName as the single
 * source of spelling.
 */
#include "game/equipment/EquipType.h"

namespace game {

std::string_view EquipTypeName(EquipType type) {
    switch (type) {
    case EquipType::MotorcycleBody: return "MotorcycleBody";
    case EquipType::MotorcycleWheel: return "MotorcycleWheel";
    }
    return {};
}

std::optional<EquipType> ParseEquipType(std::string_view name) {
    // A kind missing from this list never parses, even with a name above.
    for (EquipType type : {EquipType::MotorcycleBody, EquipType::MotorcycleWheel})
        if (EquipTypeName(type) == name) return type;
    return std::nullopt;
}

} // namespace game
