// The built-in catalogue: names of the 3 bodies and 18 wheels, the factories
// that make a fresh item of a catalogue number, picture paths, and the formulas
// of the statistics shown to the player. A missing item (null) counts as 0 / false.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "game/equipment/Equip.h"

namespace game {

class EquipFixedProperty {
public:
    static constexpr std::array<std::string_view, 3> MotorcycleBodyNames{"天火猎鹰", "爆裂星云", "辉耀银河"};
    static constexpr std::array<std::string_view, 18> MotorcycleWhelNames{
        "星芒", "碎岩", "赤炎", "心火", "瞳",   "爆星", "追风", "蜘蛛侠", "影之刃",
        "战斧", "雷霆", "飞彩色", "天眼", "使者", "流光", "贵族", "刀锋",   "旋风"};
    // Cruise speed, top speed, agility, stamina; each ends with ": ".
    static constexpr std::array<std::string_view, 4> PropertyNames{"巡航时速: ", "最大时速: ", "敏捷: ", "耐力: "};
    static constexpr std::string_view PropertyInvincibleNames = "无敌：免疫所有眩晕效果";
    static constexpr std::string_view PropertyExcitedNames = "狂暴：无视所有减速效果";

    static constexpr int MotorcycleBodyCount = static_cast<int>(MotorcycleBodyNames.size());
    static constexpr int MotorcycleWheelCount = static_cast<int>(MotorcycleWhelNames.size());

    // New Common items at level 0 with ID 0. A number outside the catalogue gets
    // the base statistics and no name (logged).
    static Equip MotorcycleBody(int identify);
    static Equip MotorcycleWheel(int identify);

    // From the catalogue by kind and Identify (the stored Name is not consulted);
    // empty for an unknown kind or a number outside the catalogue.
    static std::string GetEquipName(const Equip* equip);
    // "Equips/" + kind name + "_" + Identify; empty for an unknown kind.
    static std::string GetEquipIconPath(const Equip* equip);

    static float GetCruiseSpeed(const Equip* equip);
    static float GetMaxSpeed(const Equip* equip);
    static float GetAgility(const Equip* equip);
    static float GetResistance(const Equip* equip);
    // True when all three are present and at least one carries the trait.
    static bool GetInvincible(const Equip* a, const Equip* b, const Equip* c);
    static bool GetExcited(const Equip* a, const Equip* b, const Equip* c);

    // The quality factor of the formulas: 1.0 Common (and unknown), 1.1 Rare, 1.2 Legend, 1.3 Epic.
    static float QualityFactor(const Equip& equip);

    // The same, for items held by the inventory's shared pointers.
    static std::string GetEquipName(const std::shared_ptr<Equip>& e) { return GetEquipName(e.get()); }
    static std::string GetEquipIconPath(const std::shared_ptr<Equip>& e) { return GetEquipIconPath(e.get()); }
    static float GetCruiseSpeed(const std::shared_ptr<Equip>& e) { return GetCruiseSpeed(e.get()); }
    static float GetMaxSpeed(const std::shared_ptr<Equip>& e) { return GetMaxSpeed(e.get()); }
    static float GetAgility(const std::shared_ptr<Equip>& e) { return GetAgility(e.get()); }
    static float GetResistance(const std::shared_ptr<Equip>& e) { return GetResistance(e.get()); }
    static bool GetInvincible(const std::shared_ptr<Equip>& a, const std::shared_ptr<Equip>& b,
                              const std::shared_ptr<Equip>& c) {
        return GetInvincible(a.get(), b.get(), c.get());
    }
    static bool GetExcited(const std::shared_ptr<Equip>& a, const std::shared_ptr<Equip>& b,
                           const std::shared_ptr<Equip>& c) {
        return GetExcited(a.get(), b.get(), c.get());
    }
};

} // namespace game
