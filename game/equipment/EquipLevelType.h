// An item's quality. The value is also the highest level index an item of that
// quality reaches: levels run 0..value, shown as 1..value+1.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

enum class EquipLevelType : std::int32_t {
    Common = 29,
    Rare = 39,
    Legend = 49,
    Epic = 59,
};

// Lowest quality first.
inline constexpr std::array<EquipLevelType, 4> kEquipLevelTypes{EquipLevelType::Common, EquipLevelType::Rare,
                                                                EquipLevelType::Legend, EquipLevelType::Epic};

// The enumeration name ("Common", "Rare", "Legend", "Epic").
std::string_view EquipLevelTypeName(EquipLevelType type);
// Case-sensitive; nothing for an unknown name.
std::optional<EquipLevelType> ParseEquipLevelType(std::string_view name);

} // namespace game
