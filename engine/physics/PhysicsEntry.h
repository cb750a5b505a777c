// One collision object of the physics world and what it stands for: a static
// collider, a trigger, or a Rigidbody with its object's solid colliders.
// Internal to engine/physics.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionFilter.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

struct PhysicsEntry {
    enum class Kind { Static, Trigger, Body };

    std::uint64_t id = 0; // never reused: pair reports are keyed by it
    Kind kind = Kind::Static;
    // The entry leaves the world before any of these is destroyed (OnDisable).
    Handle<GameObject> object;
    Handle<Collider> collider; // Static and Trigger
    Handle<Rigidbody> body;    // Body
    // Declared before the collision object so that it is destroyed first.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCollisionObject> bullet;
    collision_filter::Group group = collision_filter::Static;
    bool inWorld = false;
    Vector3 scale{1, 1, 1}; // lossy scale the shapes were built at
    // The transform's world pose as last written or read, to tell moves by code.
    Vector3 syncedPosition{};
    Quaternion syncedRotation{};

    btRigidBody* RigidBody() const { return btRigidBody::upcast(bullet.get()); }
    Component* Owner() const { return kind == Kind::Body ? static_cast<Component*>(body.Get()) : collider.Get(); }
};

// Alive, not being destroyed, and active: an object reports and is reported only then.
inline bool IsPresent(const GameObject* object) {
    return object && object->IsAlive() && object->ActiveInHierarchy();
}

} // namespace engine
