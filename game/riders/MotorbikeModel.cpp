/*
 * Turns the equipped items into prefab names, and those names into a motorbike body with two
 * wheels on it. The body comes first because each wheel is parented to a point looked up by name
 * inside it.
 */
#include "game/riders/MotorbikeModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/content/equipment/EquipmentContent.h"
#include "game/equipment/EquipData.h"

namespace game {

using namespace engine;

namespace {

int IdentityOf(const std::shared_ptr<Equip>& item) { return item ? item->Identify : -1; }

GameObject* MountMotorbikeWheel(GameObject& body, const std::string& prefab, const char* pointName) {
    Transform* mount = body.GetTransform().Find(pointName);
    // A body without this point still gets built: the wheel's handle stays null and the rest of
    // the bike is kept.
    if (!mount) {
        Log::Warning("motorbike body \"", body.Name(), "\" has no \"", pointName, "\"");
        return nullptr;
    }
    return Resources::Instantiate(prefab, mount, false);
}

} // namespace

// Both wheels share one prefix, so body 3 with wheels 1 and 1 gives the body prefix plus "3" and
// the same wheel name twice.
MotorbikePrefabs MotorbikePrefabsOf(int body, int frontWheel, int backWheel) {
    const std::string wheel = kMotorbikeWheelPrefabPrefix;
    return {kMotorbikeBodyPrefabPrefix + std::to_string(body), wheel + std::to_string(frontWheel),
            wheel + std::to_string(backWheel)};
}

MotorbikePrefabs EquippedMotorbikePrefabs() {
    return MotorbikePrefabsOf(IdentityOf(EquipData::EquipBody()), IdentityOf(EquipData::EquipFrontWheel()),
                              IdentityOf(EquipData::EquipBackWheel()));
}

MotorbikeModel InstantiateMotorbike(Transform& parent, const MotorbikePrefabs& prefabs) {
    MotorbikeModel model;
    GameObject* body = Resources::Instantiate(prefabs.body, &parent, false);
    if (!body) return model;
    model.body = body;
    model.frontWheel = MountMotorbikeWheel(*body, prefabs.frontWheel, kWheelFrontPointName);
    model.backWheel = MountMotorbikeWheel(*body, prefabs.backWheel, kWheelBackPointName);
    return model;
}

} // namespace game
