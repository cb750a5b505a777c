/*
 * Maps each quality to its name and back; parsing compares against the naming function, so both
 * directions share one set of texts.
 */
#include "game/equipment/EquipLevelType.h"

namespace game {

std::string_view EquipLevelTypeName(EquipLevelType type) {
    switch (type) {
    case EquipLevelType::Common: return "Common";
    case EquipLevelType::Rare: return "Rare";
    case EquipLevelType::Legend: return "Legend";
    case EquipLevelType::Epic: return "Epic";
    }
    // Reached by a number cast to the type that is no listed quality, such as 30.
    return {};
}

std::optional<EquipLevelType> ParseEquipLevelType(std::string_view name) {
    for (EquipLevelType type : kEquipLevelTypes)
        if (EquipLevelTypeName(type) == name) return type;
    return std::nullopt;
}

} // namespace game
