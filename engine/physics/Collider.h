// Base of the shapes the physics world simulates. A collider on an object with a
// Rigidbody is part of that body; without one it is static geometry that follows
// its transform. A trigger reports overlaps instead of colliding.
// Read PhysicsWorld.h for when changes take effect.
#pragma once

#include <memory>

#include "engine/core/Component.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;

class Collider : public Component {
public:
    bool IsTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool trigger);
    // Offset of the shape in the object's local space (scaled with the object).
    Vector3 Center() const { return m_center; }
    void SetCenter(Vector3 center);

    // The Bullet shape at the object's lossy scale, centred on its own origin.
    virtual std::unique_ptr<btCollisionShape> CreateShape(Vector3 lossyScale) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Subclasses call this after a change of size, so the world rebuilds the shape.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    PhysicsWorld* m_world = nullptr; // set while this collider is in the world
    bool m_warnedNoWorld = false;
    bool m_isTrigger = false;
    Vector3 m_center{};
};

} // namespace engine
