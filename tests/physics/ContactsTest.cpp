/*
 * Checks which collision and trigger reports objects get, in what order and with what contents.
 * Recorder components append reports to a log while frames run, and the tests read it back per
 * object as a sequence such as "Enter Stay Exit". Other tests change the scene from inside
 * handlers, move bodies through their parents, and run one scene twice to compare the results bit
 * for bit.
 */
#include <bit>
#include <set>
#include <string>

#include "tests/physics/PhysicsTestSupport.h"

using namespace engine;
using namespace physics_test;

namespace {

class PhysicsContacts : public PhysicsScene {
protected:
    // A ball that lands on the ground within a second and then rests at y = 1.
    GameObject* Ball(const std::string& name, Vector3 at, Transform* parent = nullptr) {
        GameObject* b = GameObject::Create(name, parent);
        b->SetTag("Player");
        b->GetTransform().SetPosition(at);
        b->AddComponent<SphereCollider>();
        Body(b);
        Record(b);
        return b;
    }
};

// "Enter Stay ... Stay Exit" with at least one Stay, or without the Exit.
bool IsOneContact(const std::string& sequence, bool withExit) {
    std::string rest = sequence;
    if (rest.rfind("Enter Stay", 0) != 0) return false;
    if (withExit) {
        if (rest.size() < 5 || rest.substr(rest.size() - 5) != " Exit") return false;
        rest = rest.substr(0, rest.size() - 5);
    }
    // "Enter", " Stay" and " Exit" are five characters each, so the remainder must split into
    // blocks of " Stay". "Enter Stay Stay Exit" is cut down to " Stay Stay" and passes; a second
    // Enter breaks a block and fails.
    rest = rest.substr(5);
    for (size_t i = 0; i < rest.size(); i += 5)
        if (rest.compare(i, 5, " Stay") != 0) return false;
    return true;
}

TEST_F(PhysicsContacts, FallingBodyAndGroundBothGetEnterStayExitNamingTheOther) {
    GameObject* ground = Ground("Ground");
    Record(ground);
    GameObject* ball = Ball("ball", {0, 2, 0});
    // The fall of 1 m takes about 23 steps and ends at about 4.4 m/s, so the bounds of 3 on the
    // impact speed below leave some room.
    Frames(50);
    ASSERT_TRUE(IsOneContact(log.Sequence("ball"), false)) << log.Sequence("ball");
    EXPECT_EQ(log.Sequence("ground"), log.Sequence("ball"));

    // Of returns a temporary vector, so the reports are copied; a reference into it would dangle
    // after this line.
    const Report ballEnter = log.Of("ball").front(), groundEnter = log.Of("ground").front();
    EXPECT_EQ(ballEnter.other, "ground");
    EXPECT_EQ(ballEnter.otherTag, "Ground");
    EXPECT_EQ(groundEnter.other, "ball");
    EXPECT_EQ(groundEnter.otherTag, "Player");
    EXPECT_GT(ballEnter.contact.normal.y, 0.99f) << "normal points from the ground to the ball";
    EXPECT_LT(groundEnter.contact.normal.y, -0.99f);
    EXPECT_LT(ballEnter.contact.relativeVelocity.y, -3.0f) << "the impact speed, not the speed after it";
    EXPECT_GT(groundEnter.contact.relativeVelocity.y, 3.0f);
    EXPECT_NEAR(ballEnter.contact.point.y, 0.5f, 0.1f);
    EXPECT_NEAR(ballEnter.contact.point.x, 0.0f, 0.01f);

    // Lifted off: both sides exit once, after the step of grace, and nothing follows.
    Rigidbody* rb = ball->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 5, 0});
    Frames(10);
    EXPECT_TRUE(IsOneContact(log.Sequence("ball"), true)) << log.Sequence("ball");
    EXPECT_EQ(log.Sequence("ground"), log.Sequence("ball"));
    EXPECT_EQ(log.Of("ball").back().other, "ground");
}

TEST_F(PhysicsContacts, ReportsStopWhenTheObjectLeavesAndRestartAsNewWhenItReturns) {
    const struct {
        const char* name;
        void (*leave)(GameObject& ball);
        void (*back)(GameObject& ball);
    } cases[] = {
        {"object deactivated", [](GameObject& b) { b.SetActive(false); }, [](GameObject& b) { b.SetActive(true); }},
        {"parent deactivated", [](GameObject& b) { b.GetTransform().Parent()->GetGameObject().SetActive(false); },
         [](GameObject& b) { b.GetTransform().Parent()->GetGameObject().SetActive(true); }},
        {"body disabled", [](GameObject& b) { b.GetComponent<Rigidbody>()->SetEnabled(false); },
         [](GameObject& b) { b.GetComponent<Rigidbody>()->SetEnabled(true); }},
    };
    GameObject* ground = Ground();
    Record(ground);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* holder = GameObject::Create("holder");
        GameObject* ball = Ball("ball", {0, 1.2f, 0}, &holder->GetTransform());
        Frames(30);
        ASSERT_EQ(log.reports.back().event, "CollisionStay");
        log.reports.clear();

        // Leaving is silent on both sides: no Exit is expected, not even for the ground, which
        // stays active.
        c.leave(*ball);
        Frames(10);
        // The message calls front(), which is fine because it is evaluated only on failure, when
        // the log holds a report.
        EXPECT_TRUE(log.reports.empty()) << log.reports.front().self << " " << log.reports.front().event;

        c.back(*ball);
        Frames(3);
        EXPECT_EQ(log.Sequence("ball"), "Enter Stay Stay");
        EXPECT_EQ(log.Sequence("ground"), "Enter Stay Stay");
        // Clears the holder and the ball under it. The log is emptied after the extra frame, so
        // nothing reported there leaks into the next case.
        Destroy(holder);
        Frames(1);
        log.reports.clear();
    }
}

TEST_F(PhysicsContacts, DestroyedObjectsBodyIsGoneWithoutReports) {
    GameObject* ground = Ground();
    Record(ground);
    GameObject* ball = Ball("ball", {2, 1.2f, 0});
    Frames(30);
    ASSERT_EQ(world.CollisionObjectCount(), 2);
    // The same downward ray is cast before and after: it meets the ball first, and the ground once
    // the ball has gone.
    auto before = world.Raycast({2, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(before);
    EXPECT_EQ(before->object.Get(), ball);
    log.reports.clear();

    Destroy(ball);
    Frames(5);
    EXPECT_TRUE(log.reports.empty());
    EXPECT_EQ(world.CollisionObjectCount(), 1);
    auto after = world.Raycast({2, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(after);
    EXPECT_EQ(after->object.Get(), ground);
}

// Destroys whatever it touches, notes it in the log, and drops a new ball for the
// first few, adding bodies in the middle of a report.
class Crusher : public Component {
public:
    Crusher(ReportLog& log, int respawns) : m_log(log), m_respawns(respawns) {}
    void OnCollisionEnter(const Contact& c) override {
        GameObject* other = c.other.Get();
        // The entry goes under the victim's name and is written before Destroy, so the test can
        // spot later entries that mention it.
        m_log.reports.push_back({other->Name(), "Destroyed", "", "", c, 0});
        Destroy(other);
        // A budget of 3 passes at 3, 2 and 1, creating spawn2, spawn1 and spawn0. The new balls
        // carry no recorder.
        if (m_respawns-- > 0) {
            GameObject* b = GameObject::Create("spawn" + std::to_string(m_respawns));
            b->GetTransform().SetPosition({0, 2, 0});
            b->AddComponent<SphereCollider>();
            b->AddComponent<Rigidbody>();
        }
    }

private:
    ReportLog& m_log;
    int m_respawns;
};

TEST_F(PhysicsContacts, HandlersMayDestroyAndAddObjectsDuringReports) {
    GameObject* ground = Ground();
    // Crusher is added before the recorder, so by the time the ground's recorder would hear of a
    // landing the ball is already destroyed, and that report must be dropped.
    ground->AddComponent<Crusher>(log, 3);
    Record(ground);
    for (int i = 0; i < 5; ++i) Ball("ball" + std::to_string(i), {static_cast<float>(i) * 1.5f - 3, 1.5f, 0});
    Frames(120);

    std::set<std::string> destroyed;
    for (const Report& r : log.reports) {
        // Entries are checked in log order before the name is added, so a "Destroyed" entry itself
        // passes, but a second one for the same object fails.
        EXPECT_FALSE(destroyed.count(r.self) || destroyed.count(r.other))
            << r.self << " " << r.event << " " << r.other << " after its destruction";
        if (r.event == "Destroyed") destroyed.insert(r.self);
    }
    EXPECT_EQ(destroyed.size(), 8u) << "five balls and three spawned in handlers";
    EXPECT_EQ(world.CollisionObjectCount(), 1);
}

// Picks up what it enters by deactivating it, like a coin.
class Collector : public Component {
public:
    void OnTriggerEnter(const Contact& c) override { c.other.Get()->SetActive(false); }
};

TEST_F(PhysicsContacts, HandlerDeactivatingTheOtherObjectSkipsItsRemainingReports) {
    GameObject* player = Box("player", {0, 0, 0}); // made first: it hears each report first
    Body(player, true);
    Record(player); // before the collector, which makes the coin absent for later components
    player->AddComponent<Collector>();
    for (const char* name : {"coin1", "coin2"}) Record(Trigger(name, {0.3f, 0, 0}));
    Frames(5);
    // Each coin is switched off during its Enter, so the player gets no Stay or Exit and the
    // coins' own recorders hear nothing.
    EXPECT_EQ(log.Sequence("player"), "Enter Enter");
    EXPECT_TRUE(log.Of("coin1").empty());
    EXPECT_TRUE(log.Of("coin2").empty());
    EXPECT_EQ(world.CollisionObjectCount(), 1);
}

TEST_F(PhysicsContacts, BodiesUnderAMovingTurningParentFollowItsWorldPose) {
    GameObject* pivot = Object("pivot", {0, 5, 0});
    GameObject* rider = Box("rider", {}, {0.5f, 0.5f, 0.5f});
    rider->GetTransform().SetParent(&pivot->GetTransform(), false);
    rider->GetTransform().SetLocalPosition({3, 0, 0});
    Rigidbody* rb = Body(rider, true);
    GameObject* flag = Box("flag", {}, {0.5f, 0.5f, 0.5f}); // static, no body
    flag->GetTransform().SetParent(&pivot->GetTransform(), false);
    flag->GetTransform().SetLocalPosition({0, 0, 3});
    // Thirty turns of 7 degrees and moves of 0.1 m add up to 210 degrees and 3 m. The body has to
    // match after each frame, not only at the end.
    for (int frame = 0; frame < 30; ++frame) {
        pivot->GetTransform().Rotate({0, 7, 0}, Space::World);
        pivot->GetTransform().Translate({0.1f, 0, 0}, Space::World);
        Frames(1);
        const Transform& t = rider->GetTransform();
        EXPECT_LT(Vector3::Distance(rb->Position(), t.Position()), 1e-4f) << "frame " << frame;
        EXPECT_LT(Quaternion::Angle(rb->Rotation(), t.Rotation()), 0.01f) << "frame " << frame;
    }
    Vector3 flagAt = flag->GetTransform().Position();
    // The flag has no body to ask for a pose, so a ray looks for its collider; a height of 0.5
    // puts the top 0.25 above the center.
    auto hit = world.Raycast(flagAt + Vector3{0, 3, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.Get(), flag);
    EXPECT_NEAR(hit->point.y, flagAt.y + 0.25f, 1e-3f);
    // The flag began at {0, 5, 3}; this ray covers y from 8 down to 4 and would cross it there.
    EXPECT_FALSE(world.Raycast({0, 8, 3}, {0, -1, 0}, 4)) << "the flag is not left where it started";
}

// Same seedless scene twice in one process: identical poses and reports, bit for bit.
TEST(PhysicsDeterminism, SameSceneRunsTheSameTwice) {
    auto run = [] {
        // Declared outside the inner block because the recorders hold a reference to it and the
        // runtime with its objects must end first.
        ReportLog log;
        std::string state;
        {
            Runtime runtime;
            runtime.AddSystem(std::make_shared<PhysicsWorld>());
            GameObject* ground = GameObject::Create("ground");
            ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
            ground->AddComponent<ReportRecorder>(log);
            for (int i = 0; i < 8; ++i) {
                GameObject* o = GameObject::Create("box" + std::to_string(i));
                float f = static_cast<float>(i);
                o->GetTransform().SetPosition({0.2f * static_cast<float>(i % 3), 1.0f + 1.1f * f, 0});
                o->GetTransform().SetEulerAngles({0, 13.0f * f, 5});
                if (i % 2) o->AddComponent<SphereCollider>(); else o->AddComponent<BoxCollider>();
                o->AddComponent<Rigidbody>();
                o->AddComponent<ReportRecorder>(log);
            }
            for (int f = 0; f < 100; ++f) runtime.Frame(kStep);
            // to_string on a float rounds to six decimals and would hide tiny differences; the raw
            // bits show them.
            auto bits = [](float v) { return std::to_string(std::bit_cast<std::uint32_t>(v)) + ","; };
            for (const auto& o : runtime.Objects()) {
                Vector3 p = o->GetTransform().Position();
                Quaternion q = o->GetTransform().Rotation();
                state += o->Name() + bits(p.x) + bits(p.y) + bits(p.z) + bits(q.x) + bits(q.y) + bits(q.z) + bits(q.w);
            }
        }
        // Reports join the string too, so a change in their order or timing counts even if the
        // final poses agree.
        for (const Report& r : log.reports) state += r.self + r.event + r.other + std::to_string(r.frame);
        return state;
    };
    EXPECT_EQ(run(), run());
}

} // namespace
