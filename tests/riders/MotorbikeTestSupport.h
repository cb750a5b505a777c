// Reads back a built motorbike model and lays out a small inventory of bodies
// and wheels, for the suites that check bikes built from the equipped items.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/platform/Prefs.h"
#include "game/content/equipment/EquipmentContent.h"
#include "game/equipment/EquipData.h"
#include "game/equipment/EquipFixedProperty.h"
#include "game/equipment/ReadWriteEquipsData.h"

namespace bike_test {

// Model names of the live parts ("" where there is none); the prefabs name their
// roots "MotorbikeBody_" / "MotorbikeWheel_" + catalogue number.
struct BuiltBike {
    std::string body, front, back;
    int bodies = 0; // live bodies under the mount point: a rebuild must leave one
    bool operator==(const BuiltBike&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const BuiltBike& b) {
    return out << "{body=" << b.body << " front=" << b.front << " back=" << b.back << " bodies=" << b.bodies << "}";
}

inline engine::GameObject* LiveChild(engine::Transform* node) {
    if (!node) return nullptr;
    for (engine::Transform* child : node->Children())
        if (!child->GetGameObject().DestroyRequested()) return &child->GetGameObject();
    return nullptr;
}

inline BuiltBike BikeUnder(engine::Transform& mount) {
    BuiltBike bike;
    for (engine::Transform* child : mount.Children()) {
        engine::GameObject& body = child->GetGameObject();
        if (body.DestroyRequested()) continue;
        ++bike.bodies;
        bike.body = body.Name();
        engine::GameObject* front = LiveChild(body.GetTransform().Find(game::kWheelFrontPointName));
        engine::GameObject* back = LiveChild(body.GetTransform().Find(game::kWheelBackPointName));
        bike.front = front ? front->Name() : "";
        bike.back = back ? back->Name() : "";
    }
    return bike;
}

inline std::string BodyName(int identify) { return "MotorbikeBody_" + std::to_string(identify); }
inline std::string WheelName(int identify) { return "MotorbikeWheel_" + std::to_string(identify); }

// An inventory in memory: (id, is body, catalogue number) per item; slots left at
// their defaults (back wheel 0, body 1, front wheel 2).
struct Owned {
    int id;
    bool body;
    int identify;
};

inline void UseInventory(const std::vector<Owned>& items) {
    engine::Prefs::Install(nullptr);
    if (!engine::Resources::HasPrefab(std::string(game::kMotorbikeBodyPrefabPrefix) + "0"))
        game::RegisterEquipmentContent();
    auto& equips = game::ReadWriteEquipsData::Equips;
    equips.clear();
    for (const Owned& o : items) {
        auto e = std::make_shared<game::Equip>(o.body ? game::EquipFixedProperty::MotorcycleBody(o.identify)
                                                      : game::EquipFixedProperty::MotorcycleWheel(o.identify));
        e->ID = o.id;
        equips.push_back(std::move(e));
    }
}

inline void EquipSlots(int back, int body, int front) {
    game::EquipData::SetEquip(game::EquipData::kBackWheelSlot, back);
    game::EquipData::SetEquip(game::EquipData::kBodySlot, body);
    game::EquipData::SetEquip(game::EquipData::kFrontWheelSlot, front);
}

inline void ForgetInventory() {
    game::ReadWriteEquipsData::Equips.clear();
    engine::Prefs::Install(nullptr);
}

} // namespace bike_test
