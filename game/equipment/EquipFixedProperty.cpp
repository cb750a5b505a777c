/*
 * Builds fresh items from built-in tables and computes the statistics shown for an item. Both
 * factories go through one template, which picks the name and the numbers by catalogue number. The
 * formulas work on the item's stored fields and scale the result by its quality, so they do not go
 * back to the tables. Names and picture paths are derived again from the kind and number of the
 * item.
 */
#include "game/equipment/EquipFixedProperty.h"

#include "engine/core/Log.h"

namespace game {

namespace {

// The flags default to false, so a row can leave them out: a fifth value sets invincible, and
// "false, true" sets excited alone.
struct Stats {
    float speedMain, speedMax, agility, resistance;
    bool invincible = false, excited = false;
};

// Rows only for the catalogue numbers that differ from the base record; the
// others (body 2, wheels 16 and 17) keep the base values.
constexpr Stats kBodyBase{10, 4, 0, 0};
constexpr Stats kBodyRows[] = {{10, 4, 0.01f, 0.01f}, {11, 5, 0.01f, 0.01f}};

constexpr Stats kWheelBase{5, 3, 0, 0};
// The position is the catalogue number, so a row inserted in the middle would renumber those after
// it. Wheels 8 to 11 are invincible, 12 to 15 excited.
constexpr Stats kWheelRows[] = {
    {5, 3, 0.01f, 0.01f},             {5, 3, 0.01f, 0.01f},       {5, 4, 0.01f, 0.01f},
    {6, 3, 0.01f, 0.01f},             {6, 4, 0.01f, 0.01f},       {6, 5, 0.01f, 0.01f},
    {7, 4, 0.01f, 0.01f},             {7, 5, 0.01f, 0.01f},       {7, 6, 0.01f, 0.01f, true},
    {8, 5, 0.01f, 0.01f, true},       {8, 6, 0.01f, 0.01f, true}, {8, 7, 0.01f, 0.01f, true},
    {9, 6, 0.01f, 0.01f, false, true}, {9, 7, 0.01f, 0.01f, false, true},
    {9, 8, 0.01f, 0.01f, false, true}, {10, 8, 0.01f, 0.01f, false, true},
};

// Names and rows are checked against their own lengths. Wheel 16 has a name but no row, so it
// takes the base values without a warning; wheel 18 has neither and is logged.
template <size_t N>
Equip Make(EquipType type, int identify, const std::array<std::string_view, N>& names, const Stats& base,
           const Stats* rows, int rowCount) {
    const std::string typeName(EquipTypeName(type));
    Equip e;
    e.m_EquipType = typeName;
    e.Identify = identify;
    e.sprite_Path = "Equips/" + typeName + "_" + std::to_string(identify);
    e.prefeb_Path = "Equips/prefab" + typeName + "_" + std::to_string(identify);
    e.m_EquipLevelType = std::string(EquipLevelTypeName(EquipLevelType::Common));
    if (identify >= 0 && identify < static_cast<int>(N)) {
        e.Name = std::string(names[static_cast<size_t>(identify)]);
    } else {
        engine::Log::Warning("EquipFixedProperty: no ", typeName, " number ", identify, " in the catalogue");
    }
    const Stats& s = identify >= 0 && identify < rowCount ? rows[identify] : base;
    e.SpeedMain = s.speedMain;
    e.SpeedMax = s.speedMax;
    e.Agility = s.agility;
    e.Resistance = s.resistance;
    e.Invincible = s.invincible;
    e.Excited = s.excited;
    return e;
}

template <size_t N> std::string NameAt(const std::array<std::string_view, N>& names, int identify) {
    if (identify < 0 || identify >= static_cast<int>(N)) return {};
    return std::string(names[static_cast<size_t>(identify)]);
}

} // namespace

Equip EquipFixedProperty::MotorcycleBody(int identify) {
    return Make(EquipType::MotorcycleBody, identify, MotorcycleBodyNames, kBodyBase, kBodyRows,
                static_cast<int>(std::size(kBodyRows)));
}

Equip EquipFixedProperty::MotorcycleWheel(int identify) {
    return Make(EquipType::MotorcycleWheel, identify, MotorcycleWhelNames, kWheelBase, kWheelRows,
                static_cast<int>(std::size(kWheelRows)));
}

std::string EquipFixedProperty::GetEquipName(const Equip* equip) {
    if (!equip) return {};
    // The cast -1 stands for an unknown kind, matches no case and falls through to the empty
    // result without logging.
    switch (ParseEquipType(equip->m_EquipType).value_or(static_cast<EquipType>(-1))) {
    case EquipType::MotorcycleBody: return NameAt(MotorcycleBodyNames, equip->Identify);
    case EquipType::MotorcycleWheel: return NameAt(MotorcycleWhelNames, equip->Identify);
    }
    return {};
}

// Unlike GetEquipName, this logs an unknown kind, and it does not check the number: wheel 18 still
// gets a path. Callers that need a catalogued picture must check first.
std::string EquipFixedProperty::GetEquipIconPath(const Equip* equip) {
    if (!equip) return {};
    const auto type = equip->GetEquipType();
    if (!type) return {};
    return "Equips/" + std::string(EquipTypeName(*type)) + "_" + std::to_string(equip->Identify);
}

float EquipFixedProperty::QualityFactor(const Equip& equip) {
    switch (ParseEquipLevelType(equip.m_EquipLevelType).value_or(EquipLevelType::Common)) {
    case EquipLevelType::Rare: return 1.1f;
    case EquipLevelType::Legend: return 1.2f;
    case EquipLevelType::Epic: return 1.3f;
    case EquipLevelType::Common: break;
    }
    return 1.0f;
}

float EquipFixedProperty::GetCruiseSpeed(const Equip* equip) {
    // Written as a negated comparison so that NaN also gives 0. Without a main speed the level
    // adds nothing.
    if (!equip || !(equip->SpeedMain > 0)) return 0;
    // A Rare item with SpeedMain 10 at level 5 gives 1.1 x (10 + 1) = 12.1.
    return QualityFactor(*equip) * (equip->SpeedMain + 0.2f * static_cast<float>(equip->Level));
}

float EquipFixedProperty::GetMaxSpeed(const Equip* equip) {
    // Built from SpeedMain, not SpeedMax, as the game has always shown it.
    if (!equip || !(equip->SpeedMain > 0)) return 0;
    // The same Rare item gives 1.1 x (10 + 0.75) = 11.825.
    return QualityFactor(*equip) * (equip->SpeedMain + 0.15f * static_cast<float>(equip->Level));
}

float EquipFixedProperty::GetAgility(const Equip* equip) {
    if (!equip) return 0;
    // Uses the catalogue number and the level, not the stored Agility: an Epic wheel 7 at level 5
    // gives 1.3 x 12 = 15.6.
    return QualityFactor(*equip) * (static_cast<float>(equip->Identify) + static_cast<float>(equip->Level));
}

float EquipFixedProperty::GetResistance(const Equip* equip) { return GetAgility(equip); }

// One item's trait serves the whole set, but a single empty slot cancels it.
bool EquipFixedProperty::GetInvincible(const Equip* a, const Equip* b, const Equip* c) {
    return a && b && c && (a->Invincible || b->Invincible || c->Invincible);
}

bool EquipFixedProperty::GetExcited(const Equip* a, const Equip* b, const Equip* c) {
    return a && b && c && (a->Excited || b->Excited || c->Excited);
}

} // namespace game
