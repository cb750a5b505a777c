// Helpers shared by the physics suites: a runtime with a PhysicsWorld stepped one
// fixed step per frame, object builders, and a component journaling every report.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;

constexpr float kStep = 0.02f; // the runtime's default fixed step

struct Report {
    std::string self;  // object that received it
    std::string event; // "TriggerEnter", "CollisionStay", ...
    std::string other; // the other object's name
    std::string otherTag;
    Contact contact;
    std::uint64_t frame = 0; // one fixed step per frame in these suites
};

struct ReportLog {
    std::vector<Report> reports;
    int Count(const std::string& self, const std::string& event) const {
        int n = 0;
        for (const auto& r : reports) n += r.self == self && r.event == event;
        return n;
    }
    std::vector<Report> Of(const std::string& self) const {
        std::vector<Report> out;
        for (const auto& r : reports)
            if (r.self == self) out.push_back(r);
        return out;
    }
    // Events of one object in order, e.g. "Enter Stay Stay Exit" (kind dropped).
    std::string Sequence(const std::string& self) const {
        std::string out;
        for (const auto& r : reports)
            if (r.self == self) {
                std::string e = r.event.rfind("Trigger", 0) == 0 ? r.event.substr(7) : r.event.substr(9);
                out += (out.empty() ? "" : " ") + e;
            }
        return out;
    }
};

// Journals every trigger and collision report of its object. The log outlives it.
class ReportRecorder : public Component {
public:
    explicit ReportRecorder(ReportLog& log) : m_log(log) {}
    void OnTriggerEnter(const Contact& c) override { Note("TriggerEnter", c); }
    void OnTriggerStay(const Contact& c) override { Note("TriggerStay", c); }
    void OnTriggerExit(const Contact& c) override { Note("TriggerExit", c); }
    void OnCollisionEnter(const Contact& c) override { Note("CollisionEnter", c); }
    void OnCollisionStay(const Contact& c) override { Note("CollisionStay", c); }
    void OnCollisionExit(const Contact& c) override { Note("CollisionExit", c); }

private:
    void Note(const char* event, const Contact& c) {
        m_log.reports.push_back({GetGameObject().Name(), event, c.other ? c.other->Name() : "", c.otherTag, c,
                                 Runtime::Current()->Clock().frameCount});
    }
    ReportLog& m_log;
};

class PhysicsScene : public ::testing::Test {
protected:
    PhysicsScene() { runtime.AddSystem(worldOwner); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.Frame(kStep);
    }

    GameObject* Object(const std::string& name, Vector3 position, const std::string& tag = "Untagged") {
        GameObject* o = GameObject::Create(name);
        o->GetTransform().SetPosition(position);
        o->SetTag(tag);
        return o;
    }
    // A static box whose top face is at y = 0.5.
    GameObject* Ground(const std::string& tag = "Ground") {
        GameObject* g = Object("ground", {0, 0, 0}, tag);
        g->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        return g;
    }
    GameObject* Box(const std::string& name, Vector3 position, Vector3 size = {1, 1, 1}) {
        GameObject* o = Object(name, position);
        o->AddComponent<BoxCollider>()->SetSize(size);
        return o;
    }
    GameObject* Trigger(const std::string& name, Vector3 position, Vector3 size = {1, 1, 1}) {
        GameObject* o = Box(name, position, size);
        o->GetComponent<BoxCollider>()->SetIsTrigger(true);
        return o;
    }
    Rigidbody* Body(GameObject* o, bool kinematic = false) {
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetIsKinematic(kinematic);
        return rb;
    }
    ReportRecorder* Record(GameObject* o) { return o->AddComponent<ReportRecorder>(log); }

    ReportLog log; // declared first: it outlives the runtime and its recorders
    Runtime runtime;
    std::shared_ptr<PhysicsWorld> worldOwner = std::make_shared<PhysicsWorld>();
    PhysicsWorld& world = *worldOwner;
};

} // namespace physics_test
