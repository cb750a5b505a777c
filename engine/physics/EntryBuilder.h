// Makes the Bullet shapes and collision object of a PhysicsEntry from its
// components, at the object's current pose and lossy scale. Internal to engine/physics.
#pragma once

#include <vector>

#include "engine/physics/PhysicsEntry.h"

namespace engine {

// Replaces entry.shapes and entry.bullet (the entry must be out of the Bullet
// world). `solids` are the object's solid colliders, used by a Body entry;
// `hasBody` tells a trigger whether its object has a Rigidbody.
void BuildEntry(PhysicsEntry& entry, GameObject& object, const std::vector<Collider*>& solids, bool hasBody);

// Sleeping thresholds low enough that a slowly drifting body keeps drifting.
constexpr float kSleepLinearSpeed = 0.1f;  // m/s
constexpr float kSleepAngularSpeed = 0.1f; // rad/s

} // namespace engine
