// What an equipment item is: a motorbike body or a wheel. Items keep the kind as
// its name text ("MotorcycleBody", "MotorcycleWheel"), turned into this on use.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

enum class EquipType : std::int32_t {
    MotorcycleBody = 0,
    MotorcycleWheel = 1,
};

// The enumeration name, as stored in the inventory and in resource paths.
std::string_view EquipTypeName(EquipType type);
// Case-sensitive; nothing for an unknown name.
std::optional<EquipType> ParseEquipType(std::string_view name);

} // namespace game
