#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/EntryBuilder.h"
#include "engine/physics/PhysicsEntry.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

constexpr float kMaxRayLength = 1e5f;

bool SamePose(Vector3 p, Quaternion q, Vector3 syncedP, Quaternion syncedQ) {
    return p == syncedP && q.x == syncedQ.x && q.y == syncedQ.y && q.z == syncedQ.z && q.w == syncedQ.w;
}

// Bullet damping d scales velocity by (1 - d)^dt per step; choose d so that the
// step's factor is 1 / (1 + drag * dt).
float DampingFor(float drag, float dt) {
    if (drag <= 0) return 0;
    return 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
}

btVector3 FactorOf(AxisLock lock) { return btVector3(lock.x ? 0 : 1, lock.y ? 0 : 1, lock.z ? 0 : 1); }

// Bullet reserves pools for 4096 contact manifolds and collision algorithms up
// front (~4 MiB, touched as they fill); a race has a few dozen bodies. Past the
// pools it allocates as it goes, so smaller ones cost nothing but memory kept back.
btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

} // namespace

PhysicsWorld::PhysicsWorld()
    : m_configuration(std::make_unique<btDefaultCollisionConfiguration>(SmallPools())),
      m_dispatcher(std::make_unique<btCollisionDispatcher>(m_configuration.get())),
      m_broadphase(std::make_unique<btDbvtBroadphase>()),
      m_solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_world(std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                                        m_configuration.get())) {
    // On the turning drum nearly every collider leaves its bound each step, and by
    // default each such update searches both trees for new pairs there and then.
    // Deferred, the broadphase finds them in one pass per step, still before the
    // narrow phase; and a bound stretched ahead by half the collider's size in the
    // way it moves is left as it is for a step or two more. The narrow phase then
    // meets the same touching pairs, in another order and with a few more that do
    // not touch: the autoplayed races end where they did to the last bit (several
    // seeds, 20 to 60 steps a second, with and without the shop). 1 was the least
    // work of 0, 0.5, 1, 2 and 4.
    auto& broadphase = static_cast<btDbvtBroadphase&>(*m_broadphase);
    broadphase.m_deferedcollide = true;
    broadphase.m_prediction = 1;
    m_world->setGravity(ToBullet(m_gravity));
}

PhysicsWorld::~PhysicsWorld() {
    // The runtime destroys its objects before its systems; this only guards odd orders.
    while (!m_entries.empty()) RemoveEntryAt(m_entries.size() - 1);
}

PhysicsWorld* PhysicsWorld::Locate(const Component& requester, bool& warned) {
    Runtime* runtime = Runtime::Current();
    PhysicsWorld* world = runtime ? runtime->GetSystem<PhysicsWorld>() : nullptr;
    if (!world && !warned) {
        warned = true;
        Log::Warning("'", requester.GetGameObject().Name(),
                     "' has a physics component but no PhysicsWorld is registered; it stays inert");
    }
    return world;
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    if (!IsFinite(gravity)) {
        Log::Warning("PhysicsWorld: non-finite gravity refused");
        return;
    }
    m_gravity = gravity;
    m_world->setGravity(ToBullet(gravity));
}

int PhysicsWorld::CollisionObjectCount() const { return m_world->getNumCollisionObjects(); }

// ---- membership ---------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) { MarkChanged(collider.GetGameObject()); }
void PhysicsWorld::AddBody(Rigidbody& body) {
    for (const Rigidbody* other : body.GetGameObject().GetComponents<Rigidbody>())
        if (other != &body && other->m_world == this)
            Log::Warning("'", body.GetGameObject().Name(), "' has a second Rigidbody; only the first one simulates");
    MarkChanged(body.GetGameObject());
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i]->collider == &collider) {
            RemoveEntryAt(i);
            break;
        }
    // A solid collider of a body leaves the body's compound at the rebuild.
    MarkChanged(collider.GetGameObject());
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i]->body == &body) {
            RemoveEntryAt(i);
            break;
        }
    // Its colliders become static geometry, its triggers static triggers.
    MarkChanged(body.GetGameObject());
}

void PhysicsWorld::MarkChanged(GameObject& object) { m_changed.emplace_back(&object); }

void PhysicsWorld::ReconcileChanged() {
    auto changed = std::move(m_changed);
    m_changed.clear();
    std::unordered_set<std::uint64_t> done;
    for (const auto& handle : changed)
        if (GameObject* object = handle.Get())
            if (done.insert(object->InstanceId()).second) Reconcile(*object);
}

// Brings the object's entries in line with its components in the world: one body
// entry (with the solid colliders) or one static entry per solid collider, and one
// per trigger. Entries that stay keep their ids, so their pairs carry on.
void PhysicsWorld::Reconcile(GameObject& object) {
    using Kind = PhysicsEntry::Kind;
    Rigidbody* rb = nullptr;
    std::vector<Collider*> solids, triggers;
    if (IsPresent(&object)) {
        for (Rigidbody* r : object.GetComponents<Rigidbody>())
            if (r->m_world == this) {
                rb = r;
                break;
            }
        for (Collider* c : object.GetComponents<Collider>())
            if (c->m_world == this) (c->IsTrigger() ? triggers : solids).push_back(c);
    }
    struct Wanted {
        Kind kind;
        Component* owner;
    };
    std::vector<Wanted> wanted;
    if (rb) wanted.push_back({Kind::Body, rb});
    if (!rb)
        for (Collider* c : solids) wanted.push_back({Kind::Static, c});
    for (Collider* c : triggers) wanted.push_back({Kind::Trigger, c});

    for (size_t i = m_entries.size(); i-- > 0;) {
        const PhysicsEntry& e = *m_entries[i];
        if (e.object.Get() != &object) continue;
        bool keep = std::any_of(wanted.begin(), wanted.end(),
                                [&](const Wanted& w) { return w.kind == e.kind && w.owner == e.Owner(); });
        if (!keep) RemoveEntryAt(i);
    }
    for (const Wanted& w : wanted) {
        auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& e) {
            return e->object.Get() == &object && e->kind == w.kind && e->Owner() == w.owner;
        });
        PhysicsEntry* entry = found != m_entries.end() ? found->get() : nullptr;
        if (!entry) {
            auto fresh = std::make_unique<PhysicsEntry>();
            fresh->id = m_nextId++;
            fresh->kind = w.kind;
            fresh->object = Handle<GameObject>(&object);
            if (w.kind == Kind::Body)
                fresh->body = Handle<Rigidbody>(rb);
            else
                fresh->collider = Handle<Collider>(static_cast<Collider*>(w.owner));
            if (w.kind == Kind::Static) {
                const Transform* parent = object.GetTransform().Parent();
                if (parent && parent->GetGameObject().GetComponentInParent<Rigidbody>())
                    Log::Warning("collider of '", object.Name(), "' is static geometry, not part of the Rigidbody ",
                                 "above it (a body is made of the colliders on its own object)");
            }
            entry = fresh.get();
            m_entries.push_back(std::move(fresh));
        }
        Build(*entry, object, solids, rb != nullptr);
    }
}

void PhysicsWorld::Build(PhysicsEntry& entry, GameObject& object, const std::vector<Collider*>& solids,
                         bool hasBody) {
    RemoveFromWorld(entry);
    ReleaseBody(entry); // the new body starts with the old one's motion
    BuildEntry(entry, object, solids, hasBody);
    AddToWorld(entry);
    if (Rigidbody* rb = entry.body.Get()) rb->m_body = entry.RigidBody();
}

void PhysicsWorld::AddToWorld(PhysicsEntry& entry) {
    int mask = collision_filter::MaskFor(entry.group);
    if (btRigidBody* body = entry.RigidBody()) {
        m_world->addRigidBody(body, entry.group, mask);
        if (entry.group == collision_filter::Kinematic) body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        m_world->addCollisionObject(entry.bullet.get(), entry.group, mask);
    }
    entry.inWorld = true;
}

void PhysicsWorld::RemoveFromWorld(PhysicsEntry& entry) {
    if (!entry.inWorld) return;
    WakeTouching(*entry.bullet);
    m_world->removeCollisionObject(entry.bullet.get());
    entry.inWorld = false;
}

void PhysicsWorld::RemoveEntryAt(size_t index) {
    PhysicsEntry& entry = *m_entries[index];
    RemoveFromWorld(entry);
    ReleaseBody(entry);
    m_tracker.Forget(entry.id);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
}

// The component keeps the body's velocities while it has no simulated body.
void PhysicsWorld::ReleaseBody(PhysicsEntry& entry) {
    Rigidbody* rb = entry.body.Get();
    if (!rb || !rb->m_body || rb->m_body != entry.bullet.get()) return;
    rb->m_velocity = FromBullet(rb->m_body->getLinearVelocity());
    rb->m_angularVelocity = FromBullet(rb->m_body->getAngularVelocity());
    rb->m_body = nullptr;
}

// Bodies asleep on something that leaves would otherwise hang in the air.
void PhysicsWorld::WakeTouching(const btCollisionObject& object) {
    for (int i = 0; i < m_dispatcher->getNumManifolds(); ++i) {
        btPersistentManifold* m = m_dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* other = m->getBody0() == &object ? m->getBody1()
                                         : m->getBody1() == &object ? m->getBody0()
                                                                    : nullptr;
        if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
    }
}

// ---- the step -------------------------------------------------------------------

void PhysicsWorld::Sync() {
    for (size_t i = m_entries.size(); i-- > 0;) {
        PhysicsEntry& entry = *m_entries[i];
        GameObject* object = entry.object.Get();
        if (!object || object->DestroyRequested()) {
            RemoveEntryAt(i);
            continue;
        }
        const Component* owner = entry.Owner();
        if (!owner || owner->DestroyRequested()) {
            RemoveEntryAt(i);
            MarkChanged(*object);
            continue;
        }
        if (object->GetTransform().LossyScale() != entry.scale) MarkChanged(*object);
    }
    ReconcileChanged();
    for (auto& entry : m_entries) PushPose(*entry);
}

void PhysicsWorld::PushPose(PhysicsEntry& entry) {
    const Transform& t = entry.object.Get()->GetTransform();
    if (entry.kind != PhysicsEntry::Kind::Body) {
        entry.bullet->setWorldTransform(ToBullet(t.TransformPoint(entry.collider.Get()->Center()), t.Rotation()));
        return;
    }
    Rigidbody& rb = *entry.body.Get();
    btRigidBody& body = *entry.RigidBody();
    Vector3 p = t.Position();
    Quaternion q = t.Rotation();
    bool movedByCode = !SamePose(p, q, entry.syncedPosition, entry.syncedRotation);
    bool moveAsked = rb.m_movePosition || rb.m_moveRotation;
    if (rb.IsKinematic()) {
        btTransform pose = ToBullet(rb.m_movePosition.value_or(p), rb.m_moveRotation.value_or(q));
        body.setWorldTransform(pose);
        // A transform set by code is a jump; only MovePosition gives the body a velocity.
        if (movedByCode && !moveAsked) body.setInterpolationWorldTransform(pose);
    } else if (movedByCode || moveAsked) {
        body.setCenterOfMassTransform(ToBullet(rb.m_movePosition.value_or(p), rb.m_moveRotation.value_or(q)));
        body.activate(true);
        rb.m_movePosition.reset();
        rb.m_moveRotation.reset();
    }
    entry.syncedPosition = p;
    entry.syncedRotation = q;
}

void PhysicsWorld::ApplyStepSettings(PhysicsEntry& entry, float dt) {
    Rigidbody* rb = entry.body.Get();
    btRigidBody* body = entry.RigidBody();
    if (!rb || !body || rb->IsKinematic()) return;
    body->setGravity(rb->UseGravity() ? ToBullet(m_gravity) : btVector3(0, 0, 0));
    body->setDamping(DampingFor(rb->Drag(), dt), DampingFor(rb->AngularDrag(), dt));
    btVector3 linear = FactorOf(rb->m_freezePosition), angular = FactorOf(rb->m_freezeRotation);
    body->setLinearFactor(linear);
    body->setAngularFactor(angular);
    body->setLinearVelocity(body->getLinearVelocity() * linear);
    body->setAngularVelocity(body->getAngularVelocity() * angular);
    bool push = rb->m_pendingForce != Vector3{} || rb->m_pendingTorque != Vector3{} ||
                rb->m_pendingAngularAcceleration != Vector3{} || rb->m_pendingTorqueImpulse != Vector3{};
    if (push) {
        body->applyCentralForce(ToBullet(rb->m_pendingForce));
        body->applyTorque(ToBullet(rb->m_pendingTorque));
        body->applyTorqueImpulse(ToBullet(rb->m_pendingTorqueImpulse));
        btVector3 spin = ToBullet(rb->m_pendingAngularAcceleration * dt) * angular;
        body->setAngularVelocity(body->getAngularVelocity() + spin);
        body->activate(true);
        rb->m_pendingForce = rb->m_pendingTorque = rb->m_pendingAngularAcceleration = rb->m_pendingTorqueImpulse =
            Vector3{};
    }
    rb->m_stepStartVelocity = FromBullet(body->getLinearVelocity());
}

void PhysicsWorld::FixedStep(float dt) {
    if (!(dt > 0)) return;
    Sync();
    for (auto& entry : m_entries) ApplyStepSettings(*entry, dt);
    m_world->stepSimulation(dt, 0); // no substeps: exactly one step of dt
    for (auto& entry : m_entries) WriteBack(*entry);
    Deliver(m_tracker.Step(GatherTouches()));
}

void PhysicsWorld::WriteBack(PhysicsEntry& entry) {
    Rigidbody* rb = entry.body.Get();
    if (entry.kind != PhysicsEntry::Kind::Body || !rb) return;
    Transform& t = entry.object.Get()->GetTransform();
    if (rb->IsKinematic()) {
        if (!rb->m_movePosition && !rb->m_moveRotation) return;
        if (rb->m_movePosition) t.SetPosition(*rb->m_movePosition);
        if (rb->m_moveRotation) t.SetRotation(*rb->m_moveRotation);
        rb->m_movePosition.reset();
        rb->m_moveRotation.reset();
    } else {
        const btTransform& pose = entry.bullet->getWorldTransform();
        t.SetPosition(FromBullet(pose.getOrigin()));
        t.SetRotation(FromBullet(pose.getRotation()));
    }
    // Read back what the transform holds, so only later changes count as moves by code.
    entry.syncedPosition = t.Position();
    entry.syncedRotation = t.Rotation();
}

// ---- queries -----------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance) {
    if (!IsFinite(origin) || !IsFinite(direction) || direction.SqrLength() < 1e-12f || !(maxDistance > 0))
        return std::nullopt;
    maxDistance = std::min(maxDistance, kMaxRayLength);
    Sync();
    m_world->updateAabbs();
    btVector3 from = ToBullet(origin), to = ToBullet(origin + direction.Normalized() * maxDistance);
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    result.m_collisionFilterGroup = collision_filter::RayGroup;
    result.m_collisionFilterMask = collision_filter::RayMask;
    m_world->rayTest(from, to, result);
    if (!result.hasHit() || !result.m_collisionObject) return std::nullopt;
    const auto* entry = static_cast<const PhysicsEntry*>(result.m_collisionObject->getUserPointer());
    if (!entry) return std::nullopt;
    return RaycastHit{FromBullet(result.m_hitPointWorld), FromBullet(result.m_hitNormalWorld).Normalized(),
                      result.m_closestHitFraction * maxDistance, entry->object};
}

} // namespace engine
