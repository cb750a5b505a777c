// A body the physics world simulates: the colliders on its own object are its
// shape, its centre of mass is the object's origin. Dynamic bodies write their
// pose to the transform after each step; kinematic ones follow the transform (a
// jump, with no velocity) or sweep to a MovePosition target (with the velocity
// that takes). Read PhysicsWorld.h for the step order.
#pragma once

#include <optional>

#include "engine/core/Component.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;

enum class ForceMode {
    Force,          // newtons, spread over the next step: velocity += force * dt / mass
    Acceleration,   // like Force, ignoring mass
    Impulse,        // newton-seconds, at once: velocity += impulse / mass
    VelocityChange, // at once, ignoring mass
};

// Axes that a body may not move or turn along (world axes, as Bullet's factors are).
struct AxisLock {
    bool x = false, y = false, z = false;
    bool operator==(const AxisLock&) const = default;
};

class Rigidbody : public Component {
public:
    float Mass() const { return m_mass; }
    // Must be positive and finite; anything else is refused with a warning.
    void SetMass(float mass);
    bool UseGravity() const { return m_useGravity; }
    void SetUseGravity(bool use) { m_useGravity = use; }
    bool IsKinematic() const { return m_isKinematic; }
    void SetIsKinematic(bool kinematic);
    // Per-second slowing: each step multiplies the velocity by 1 / (1 + drag * dt).
    float Drag() const { return m_drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float drag);
    AxisLock FreezePosition() const { return m_freezePosition; }
    void SetFreezePosition(AxisLock axes) { m_freezePosition = axes; }
    AxisLock FreezeRotation() const { return m_freezeRotation; }
    void SetFreezeRotation(AxisLock axes) { m_freezeRotation = axes; }

    // World-space velocity; angular velocity in radians per second about its axis.
    // Setting either on a kinematic body does nothing (its moves decide).
    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 radiansPerSecond);

    // Ignored on kinematic bodies, as they are moved, not pushed. A torque impulse
    // given before the world has built the body lands at the next step.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    // Pose to reach at the next step. A kinematic body sweeps there (pushing what
    // is in the way); a dynamic one is placed there. The transform follows after the step.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    // The simulated pose (the transform's while the body is not in a world).
    Vector3 Position() const;
    Quaternion Rotation() const;

    bool IsSleeping() const;
    void WakeUp();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    bool Refuse(bool ok, const char* what) const;

    PhysicsWorld* m_world = nullptr; // set while this body is in the world
    btRigidBody* m_body = nullptr;   // owned by the world; null until the world builds it
    bool m_warnedNoWorld = false;
    float m_mass = 1.0f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    AxisLock m_freezePosition;
    AxisLock m_freezeRotation;
    // Velocities while there is no simulated body; carried into the next one built.
    Vector3 m_velocity{};
    Vector3 m_angularVelocity{};
    // Gathered for the next step: force and torque, angular acceleration, and
    // torque impulses given before the body was built (they need its inertia).
    Vector3 m_pendingForce{};
    Vector3 m_pendingTorque{};
    Vector3 m_pendingAngularAcceleration{};
    Vector3 m_pendingTorqueImpulse{};
    std::optional<Vector3> m_movePosition;
    std::optional<Quaternion> m_moveRotation;
    Vector3 m_stepStartVelocity{}; // velocity when the step's contacts were found
};

} // namespace engine
