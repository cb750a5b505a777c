// One owned equipment item, exactly as the inventory file stores it (field order
// is the key order of the file). Kind and quality are name texts, parsed on use.
// The catalogue that makes fresh items is EquipFixedProperty.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/equipment/EquipLevelType.h"
#include "game/equipment/EquipType.h"

namespace game {

struct Equip {
    std::int32_t ID = 0;            // unique among live items; negative marks a deleted slot
    std::string m_EquipType;        // "MotorcycleBody" or "MotorcycleWheel"
    std::string Name;               // copied from the catalogue when made
    std::int32_t Identify = 0;      // catalogue number within the kind
    std::string sprite_Path;        // "Equips/MotorcycleBody_" + Identify, or the wheel one
    std::string prefeb_Path;        // kept for the file; models load by Identify
    std::int32_t Level = 0;         // 0..quality value
    std::string m_EquipLevelType;   // "Common", "Rare", "Legend" or "Epic"
    float SpeedMain = 0;
    float SpeedMax = 0;             // read by no formula
    float Agility = 0;              // read by no formula
    float Resistance = 0;           // only decides whether the stamina line shows
    bool Invincible = false;
    bool Excited = false;

    // Nothing (and an error in the log) when the stored name is unknown.
    std::optional<EquipType> GetEquipType() const;
    std::optional<EquipLevelType> GetEquipLevelType() const;

    // Sort order: -1 when this item ranks before `other` (higher Level + 100 x quality),
    // 1 when after, 0 when level. An unknown quality ranks as Common.
    int CompareTo(const Equip& other) const;
    // A field-by-field copy.
    Equip Project() const;

    bool operator==(const Equip&) const = default;

    // The file's item object, keys in field order.
    nlohmann::ordered_json ToJson() const;
    // Unknown keys are ignored; missing or mistyped ones keep their defaults (a
    // mistyped one is logged, naming `where`). Not an object: a deleted-slot placeholder.
    static Equip FromJson(const nlohmann::ordered_json& json, std::string_view where);
};

} // namespace game
