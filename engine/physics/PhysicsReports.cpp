// PhysicsWorld's reports: touching pairs read from Bullet's manifolds after a
// step, and their delivery to the components of both objects.
#include <array>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsEntry.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

void Call(Component& c, bool trigger, ReportPhase phase, const Contact& contact) {
    switch (phase) {
    case ReportPhase::Enter: trigger ? c.OnTriggerEnter(contact) : c.OnCollisionEnter(contact); break;
    case ReportPhase::Stay: trigger ? c.OnTriggerStay(contact) : c.OnCollisionStay(contact); break;
    case ReportPhase::Exit: trigger ? c.OnTriggerExit(contact) : c.OnCollisionExit(contact); break;
    }
}

// Walks a snapshot of the object's components: a handler may add, remove or
// destroy components and objects, and the rest of the report then sees that.
void DeliverTo(const Handle<GameObject>& self, const Handle<GameObject>& other, Contact contact, bool trigger,
               ReportPhase phase) {
    GameObject* me = self.Get();
    if (!IsPresent(me) || !IsPresent(other.Get())) return;
    contact.other = other;
    contact.otherTag = other.Get()->Tag();
    // Most objects have a few components: their handles stay on the stack (a report
    // goes out for every touching pair every step).
    constexpr size_t kOnStack = 8;
    const size_t count = me->Components().size();
    std::array<Handle<Component>, kOnStack> few;
    std::vector<Handle<Component>> many;
    if (count > kOnStack) many.resize(count);
    Handle<Component>* components = count > kOnStack ? many.data() : few.data();
    for (size_t i = 0; i < count; ++i) components[i] = Handle<Component>(me->Components()[i].get());
    for (size_t i = 0; i < count; ++i) {
        Component* c = components[i].Get();
        if (!c || c->DestroyRequested() || !c->Enabled()) continue;
        if (!IsPresent(self.Get()) || !IsPresent(other.Get())) return;
        Call(*c, trigger, phase, contact);
    }
}

} // namespace

// Velocity of the entry's object when the step's contacts were found: a dynamic
// body's at the start of the step, a kinematic body's over the step, else none.
Vector3 PhysicsWorld::VelocityOf(const PhysicsEntry& entry) const {
    const GameObject* object = entry.object.Get();
    const Rigidbody* rb = entry.kind == PhysicsEntry::Kind::Body ? entry.body.Get()
                          : object                               ? object->GetComponent<Rigidbody>()
                                                                 : nullptr;
    if (!rb || !rb->m_body) return {};
    return rb->IsKinematic() ? FromBullet(rb->m_body->getLinearVelocity()) : rb->m_stepStartVelocity;
}

std::vector<PairTouch> PhysicsWorld::GatherTouches() const {
    std::vector<PairTouch> touches;
    int count = m_dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = m_dispatcher->getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        int deepest = 0;
        for (int k = 1; k < points; ++k)
            if (m->getContactPoint(k).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = k;
        const btManifoldPoint& point = m->getContactPoint(deepest);
        if (point.getDistance() > kTouchDistance) continue;
        const auto* a = static_cast<const PhysicsEntry*>(m->getBody0()->getUserPointer());
        const auto* b = static_cast<const PhysicsEntry*>(m->getBody1()->getUserPointer());
        // An object's trigger against its own body says nothing.
        if (!a || !b || a->object == b->object) continue;
        PairTouch touch;
        touch.idA = a->id;
        touch.idB = b->id;
        touch.trigger = a->kind == PhysicsEntry::Kind::Trigger || b->kind == PhysicsEntry::Kind::Trigger;
        touch.a = a->object;
        touch.b = b->object;
        touch.point = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
        touch.normal = FromBullet(point.m_normalWorldOnB); // Bullet's normal points from body 1 to body 0
        touch.relativeVelocity = VelocityOf(*a) - VelocityOf(*b);
        touch.distance = point.getDistance();
        touches.push_back(std::move(touch));
    }
    return touches;
}

void PhysicsWorld::Deliver(const std::vector<PairReport>& reports) {
    for (const PairReport& report : reports) {
        const PairTouch& t = report.touch;
        Contact forA{{}, {}, t.point, t.normal, t.relativeVelocity};
        Contact forB{{}, {}, t.point, -t.normal, -t.relativeVelocity};
        DeliverTo(t.a, t.b, forA, t.trigger, report.phase);
        DeliverTo(t.b, t.a, forB, t.trigger, report.phase);
    }
}

} // namespace engine
