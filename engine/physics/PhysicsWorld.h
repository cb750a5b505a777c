// The physics system: owns the Bullet world, steps it at the fixed rate and
// reports triggers and contacts to the components of both objects.
// Register it with runtime.AddSystem(std::make_shared<PhysicsWorld>()); the
// components (Rigidbody, BoxCollider, SphereCollider, CapsuleCollider) find it.
//
// Each fixed step:
//   1. colliders and bodies added, removed or changed since the last step are
//      (re)built; an object being destroyed leaves the world now;
//   2. static and trigger colliders and kinematic bodies take their object's
//      world pose (kinematic ones sweep to a MovePosition target instead); a
//      dynamic body whose transform was set by code since the last step is
//      teleported there, keeping its velocity;
//   3. one Bullet step of exactly dt;
//   4. dynamic bodies write their pose to their transforms, kinematic ones their
//      MovePosition target;
//   5. enter/stay/exit reports, from the contacts found during the step.
// Reports go to every enabled component of both objects, each with a Contact
// naming the other object. A report is skipped when either object is destroyed or
// inactive by the time it is due, so handlers may destroy, deactivate or add
// objects freely. An object, body or lone collider that leaves the world
// (deactivated, disabled, destroyed) drops its pairs without exit reports, as in
// Unity; a body that loses one of its colliders stays, and its contacts through
// that collider end with the usual exit.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/ContactTracker.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace engine {

class Collider;
class Rigidbody;
struct PhysicsEntry;

struct RaycastHit {
    Vector3 point{};
    Vector3 normal{};
    float distance = 0;
    Handle<GameObject> object;
};

class PhysicsWorld : public System {
public:
    // A collision pair touches when its deepest contact is at most this far apart (metres).
    static constexpr float kTouchDistance = 0.01f;
    static constexpr float kDefaultRayLength = 1000.0f;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vector3 Gravity() const { return m_gravity; }
    void SetGravity(Vector3 gravity);

    void FixedStep(float dt) override;

    // Nearest solid collider along the ray (triggers are ignored). A ray that starts
    // inside a collider does not hit it. Poses are as of now, not as of the last
    // step, which costs a pass over the world's objects per ray.
    std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance = kDefaultRayLength);

    // Collision objects in the Bullet world (one per body, static collider and trigger).
    int CollisionObjectCount() const;

    // The current runtime's world for a physics component; logs one warning per
    // component (through `warned`) when there is none, and the component stays inert.
    static PhysicsWorld* Locate(const Component& requester, bool& warned);

private:
    friend class Collider;
    friend class Rigidbody;

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void MarkChanged(GameObject& object);

    void Sync();
    void ReconcileChanged();
    void Reconcile(GameObject& object);
    void Build(PhysicsEntry& entry, GameObject& object, const std::vector<Collider*>& solids, bool hasBody);
    void AddToWorld(PhysicsEntry& entry);
    void RemoveFromWorld(PhysicsEntry& entry);
    void RemoveEntryAt(size_t index);
    void ReleaseBody(PhysicsEntry& entry);
    void WakeTouching(const btCollisionObject& object);
    void PushPose(PhysicsEntry& entry);
    void ApplyStepSettings(PhysicsEntry& entry, float dt);
    void WriteBack(PhysicsEntry& entry);
    std::vector<PairTouch> GatherTouches() const;
    Vector3 VelocityOf(const PhysicsEntry& entry) const;
    void Deliver(const std::vector<PairReport>& reports);

    Vector3 m_gravity{0, -9.81f, 0};
    std::unique_ptr<btDefaultCollisionConfiguration> m_configuration;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_world;

    std::vector<std::unique_ptr<PhysicsEntry>> m_entries; // in creation order, for repeatable runs
    std::vector<Handle<GameObject>> m_changed;            // objects whose entries need a rebuild
    std::uint64_t m_nextId = 1;
    ContactTracker m_tracker;
};

} // namespace engine
