/*
 * Keeps a body's settings and turns game requests into either a direct change on the Bullet body
 * or a value waiting for the world. Velocities live in the Bullet body once m_body is set and in
 * fields before that, so getters and setters choose the source on each call. Continuous forces and
 * move targets are only stored here, whereas impulses and velocity changes act at once when a body
 * exists. OnEnable joins the world and OnDisable leaves it, dropping requests not yet used.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Zeroes the locked components: (3, 4, 5) with y locked becomes (3, 0, 5).
Vector3 Masked(Vector3 v, AxisLock lock) { return {lock.x ? 0 : v.x, lock.y ? 0 : v.y, lock.z ? 0 : v.z}; }
} // namespace

// Returns true when the value was refused, the reverse of `ok`, so setters can leave with `if
// (Refuse(...)) return;` before touching any field.
bool Rigidbody::Refuse(bool ok, const char* what) const {
    if (!ok) Log::Warning("Rigidbody of '", GetGameObject().Name(), "': ", what, " refused");
    return !ok;
}

void Rigidbody::SetMass(float mass) {
    if (Refuse(std::isfinite(mass) && mass > 0, "mass that is not positive and finite")) return;
    if (m_mass == mass) return;
    m_mass = mass;
    if (m_world) m_world->MarkChanged(GetGameObject());
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (m_isKinematic == kinematic) return;
    m_isKinematic = kinematic;
    if (m_world) m_world->MarkChanged(GetGameObject());
}

void Rigidbody::SetDrag(float drag) {
    if (Refuse(std::isfinite(drag) && drag >= 0, "negative or non-finite drag")) return;
    m_drag = drag;
}

void Rigidbody::SetAngularDrag(float drag) {
    if (Refuse(std::isfinite(drag) && drag >= 0, "negative or non-finite angular drag")) return;
    m_angularDrag = drag;
}

Vector3 Rigidbody::Velocity() const { return m_body ? FromBullet(m_body->getLinearVelocity()) : m_velocity; }

void Rigidbody::SetVelocity(Vector3 velocity) {
    // The finite check runs first, so a bad value is warned about even on a kinematic body; a good
    // value there is dropped silently.
    if (Refuse(IsFinite(velocity), "non-finite velocity") || m_isKinematic) return;
    velocity = Masked(velocity, m_freezePosition);
    if (!m_body) {
        m_velocity = velocity;
        return;
    }
    m_body->setLinearVelocity(ToBullet(velocity));
    // Bullet does not wake a sleeping body when its velocity is set, and a sleeping body would not
    // move.
    m_body->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const {
    return m_body ? FromBullet(m_body->getAngularVelocity()) : m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 radiansPerSecond) {
    if (Refuse(IsFinite(radiansPerSecond), "non-finite angular velocity") || m_isKinematic) return;
    radiansPerSecond = Masked(radiansPerSecond, m_freezeRotation);
    if (!m_body) {
        m_angularVelocity = radiansPerSecond;
        return;
    }
    m_body->setAngularVelocity(ToBullet(radiansPerSecond));
    m_body->activate(true);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (Refuse(IsFinite(force), "non-finite force") || m_isKinematic) return;
    switch (mode) {
    case ForceMode::Force: m_pendingForce += force; break;
    // Multiplying by the mass cancels the later division: acceleration 3 on mass 2 is stored as
    // force 6, which gives 3 again.
    case ForceMode::Acceleration: m_pendingForce += force * m_mass; break;
    // An impulse of 10 on mass 2 adds 5 to the velocity. SetMass admits only positive masses,
    // which this division relies on.
    case ForceMode::Impulse: SetVelocity(Velocity() + Masked(force, m_freezePosition) / m_mass); break;
    case ForceMode::VelocityChange: SetVelocity(Velocity() + Masked(force, m_freezePosition)); break;
    }
    if (m_body) m_body->activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (Refuse(IsFinite(torque), "non-finite torque") || m_isKinematic) return;
    switch (mode) {
    case ForceMode::Force: m_pendingTorque += torque; break;
    // Kept apart from the torque because turning it into one takes the body's inertia, which is
    // not held here as the mass is.
    case ForceMode::Acceleration: m_pendingAngularAcceleration += torque; break;
    case ForceMode::Impulse:
        if (m_body)
            m_body->applyTorqueImpulse(ToBullet(torque));
        else
            m_pendingTorqueImpulse += torque;
        break;
    case ForceMode::VelocityChange: SetAngularVelocity(AngularVelocity() + Masked(torque, m_freezeRotation)); break;
    }
    if (m_body) m_body->activate(true);
}

void Rigidbody::MovePosition(Vector3 position) {
    if (Refuse(IsFinite(position), "non-finite position")) return;
    m_movePosition = position;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    if (Refuse(IsFinite(rotation), "non-finite rotation")) return;
    // Scaled to unit length, as a rotation must be. A second call before the step replaces the
    // first target.
    m_moveRotation = rotation.Normalized();
}

Vector3 Rigidbody::Position() const {
    return m_body ? FromBullet(m_body->getWorldTransform().getOrigin()) : GetTransform().Position();
}

Quaternion Rigidbody::Rotation() const {
    return m_body ? FromBullet(m_body->getWorldTransform().getRotation()) : GetTransform().Rotation();
}

bool Rigidbody::IsSleeping() const { return m_body && !m_body->isActive(); }

void Rigidbody::WakeUp() {
    if (m_body) m_body->activate(true);
}

void Rigidbody::OnEnable() {
    m_world = PhysicsWorld::Locate(*this, m_warnedNoWorld);
    if (m_world) m_world->AddBody(*this);
}

void Rigidbody::OnDisable() {
    // Must come before m_world is cleared, as the pointer is needed to leave the world.
    if (m_world) m_world->RemoveBody(*this);
    m_world = nullptr;
    // Without this, pushes gathered before disabling would act on the body after it is enabled
    // again.
    m_pendingForce = m_pendingTorque = m_pendingAngularAcceleration = m_pendingTorqueImpulse = Vector3{};
    m_movePosition.reset();
    m_moveRotation.reset();
}

} // namespace engine
