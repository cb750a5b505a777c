// A motorbike model as the riders and the menu's showcase build it: a body
// prefab with a wheel prefab under each of the body's wheel points.
#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace game {

struct MotorbikePrefabs {
    std::string body, frontWheel, backWheel;
};

struct MotorbikeModel {
    engine::Handle<engine::GameObject> body, frontWheel, backWheel;
};

// Prefab names of the equipped body and wheels. An empty slot gives identity -1,
// which names no prefab, so nothing is built in its place.
MotorbikePrefabs EquippedMotorbikePrefabs();
// Prefab names for catalogue numbers.
MotorbikePrefabs MotorbikePrefabsOf(int body, int frontWheel, int backWheel);

// Instantiates the body under `parent` and each wheel under its point, every
// part keeping its own local placement. No body, no wheels.
MotorbikeModel InstantiateMotorbike(engine::Transform& parent, const MotorbikePrefabs& prefabs);

} // namespace game
