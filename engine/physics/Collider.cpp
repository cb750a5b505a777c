/*
 * Ties a collider to a physics world while it is enabled: OnEnable finds the world and joins it,
 * property changes are reported to it, and OnDisable leaves it.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Collider::SetIsTrigger(bool trigger) {
    if (m_isTrigger == trigger) return;
    m_isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetCenter(Vector3 center) {
    if (!IsFinite(center)) {
        Log::Warning("collider of '", GetGameObject().Name(), "': center must be finite");
        return;
    }
    m_center = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // While disabled there is no world to tell; the new value just stays in its field.
    if (m_world) m_world->MarkChanged(GetGameObject());
}

void Collider::OnEnable() {
    m_world = PhysicsWorld::Locate(*this, m_warnedNoWorld);
    if (m_world) m_world->AddCollider(*this);
}

void Collider::OnDisable() {
    if (m_world) m_world->RemoveCollider(*this);
    m_world = nullptr;
}

} // namespace engine
