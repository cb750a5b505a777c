/*
 * Rebuilds one entry's Bullet object from scratch: old object and shapes go, the current scale is
 * read, then either a body or a lone collision object is made. A body hangs its solid colliders in
 * one compound shape centred on the object's position, with mass and inertia spread over them. The
 * entry owns every shape, since Bullet only keeps raw pointers to them.
 */
#include "engine/physics/EntryBuilder.h"

#include "engine/physics/BulletMath.h"

namespace engine {

namespace {

// Diagonal inertia about the body origin: mass shared by the children's bounding
// volumes, each child's own inertia moved to its offset (parallel axes).
btVector3 InertiaOf(const btCompoundShape& compound, float mass) {
    int count = compound.getNumChildShapes();
    // A solid sphere has inertia 2/5 * m * r^2, so r = 0.5 gives 0.1 * m.
    if (count == 0) return btVector3(1, 1, 1) * (0.1f * mass); // a 1 m sphere, so torques still act
    std::vector<float> volumes(static_cast<size_t>(count));
    float total = 0;
    for (int i = 0; i < count; ++i) {
        btVector3 lo, hi;
        compound.getChildShape(i)->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 e = hi - lo;
        // The floor keeps total above zero when every child is flat, as the mass shares divide by
        // it.
        volumes[static_cast<size_t>(i)] = std::max(e.x() * e.y() * e.z(), 1e-9f);
        total += volumes[static_cast<size_t>(i)];
    }
    btVector3 inertia(0, 0, 0);
    for (int i = 0; i < count; ++i) {
        float m = mass * volumes[static_cast<size_t>(i)] / total;
        btVector3 own;
        compound.getChildShape(i)->calculateLocalInertia(m, own);
        btVector3 d = compound.getChildTransform(i).getOrigin();
        // A child of mass 5 at offset (2, 0, 0) adds (0, 20, 20) to its own inertia. Products of
        // inertia are not kept.
        inertia += own + m * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                                       d.x() * d.x() + d.y() * d.y());
    }
    return inertia;
}

void BuildCollider(PhysicsEntry& entry, GameObject& object, bool hasBody) {
    Collider& collider = *entry.collider.Get();
    const Transform& t = object.GetTransform();
    entry.shapes.push_back(collider.CreateShape(entry.scale));
    auto bullet = std::make_unique<btCollisionObject>();
    bullet->setCollisionShape(entry.shapes.back().get());
    bullet->setWorldTransform(ToBullet(t.TransformPoint(collider.Center()), t.Rotation()));
    if (entry.kind == PhysicsEntry::Kind::Trigger) {
        // Overlaps still produce manifolds for GatherTouches to read, but the solver pushes
        // nothing apart.
        bullet->setCollisionFlags(bullet->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        entry.group = hasBody ? collision_filter::BodyTrigger : collision_filter::StaticTrigger;
    } else {
        entry.group = collision_filter::Static;
    }
    entry.bullet = std::move(bullet);
}

void BuildBody(PhysicsEntry& entry, GameObject& object, const std::vector<Collider*>& solids) {
    Rigidbody& rb = *entry.body.Get();
    auto compound = std::make_unique<btCompoundShape>();
    for (Collider* c : solids) {
        entry.shapes.push_back(c->CreateShape(entry.scale));
        // The compound itself is unscaled, so the offset carries the scale: centre (0, 1, 0) at
        // scale 2 sits at (0, 2, 0).
        btTransform offset(btQuaternion::getIdentity(), ToBullet(Vector3::Scale(c->Center(), entry.scale)));
        compound->addChildShape(offset, entry.shapes.back().get());
    }
    bool kinematic = rb.IsKinematic();
    float mass = kinematic ? 0.0f : rb.Mass();
    btVector3 inertia = kinematic ? btVector3(0, 0, 0) : InertiaOf(*compound, mass);
    const Transform& t = object.GetTransform();
    // With no motion state, the pose is exchanged through the body's world transform, which
    // WriteBack reads.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
    info.m_startWorldTransform = ToBullet(t.Position(), t.Rotation());
    auto body = std::make_unique<btRigidBody>(info);
    entry.shapes.push_back(std::move(compound));
    // The world's gravity is applied per body each step (useGravity).
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
    if (kinematic) {
        // Not static: Bullet must derive a kinematic body's velocity from its moves.
        int flags = body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
        body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        entry.group = collision_filter::Kinematic;
    } else {
        // Build calls ReleaseBody first, which stores the old body's velocities in the component,
        // so a rebuild keeps the motion.
        body->setLinearVelocity(ToBullet(rb.Velocity()));
        body->setAngularVelocity(ToBullet(rb.AngularVelocity()));
        entry.group = collision_filter::Dynamic;
    }
    entry.bullet = std::move(body);
}

} // namespace

void BuildEntry(PhysicsEntry& entry, GameObject& object, const std::vector<Collider*>& solids, bool hasBody) {
    // The collision object points into the shapes, so it goes first.
    entry.bullet.reset();
    entry.shapes.clear();
    entry.scale = object.GetTransform().LossyScale();
    if (entry.kind == PhysicsEntry::Kind::Body)
        BuildBody(entry, object, solids);
    else
        BuildCollider(entry, object, hasBody);
    // GatherTouches and Raycast cast this pointer back, so the entry must keep its address while
    // the object lives.
    entry.bullet->setUserPointer(&entry);
    // The object was just built at this pose; recording it stops the next PushPose from taking it
    // for a move by code.
    entry.syncedPosition = object.GetTransform().Position();
    entry.syncedRotation = object.GetTransform().Rotation();
}

} // namespace engine
