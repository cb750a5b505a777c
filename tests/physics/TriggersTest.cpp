/*
 * Checks which trigger and collision reports the physics step sends, to which objects and in which
 * frames. Make builds an object of a given kind and has it recorded; the tests then run frames and
 * read the shared log by object name. Names therefore have to be distinct among the objects alive
 * in one test, and a test that repeats a scene must clear the log first.
 */
#include <string>

#include "tests/physics/PhysicsTestSupport.h"

using namespace engine;
using namespace physics_test;

namespace {

class PhysicsTriggers : public PhysicsScene {
protected:
    enum class Kind { StaticBox, StaticTrigger, KinematicBox, KinematicTrigger, DynamicBox };
    // Builds the collider first and then adds a body for the kinematic and dynamic kinds; a kind
    // without a body stays static. Gravity is off for the dynamic box so that it does not fall out
    // of the overlap under test.
    GameObject* Make(Kind kind, const std::string& name, Vector3 at) {
        bool trigger = kind == Kind::StaticTrigger || kind == Kind::KinematicTrigger;
        GameObject* o = trigger ? Trigger(name, at) : Box(name, at);
        if (kind == Kind::KinematicBox || kind == Kind::KinematicTrigger) Body(o, true);
        if (kind == Kind::DynamicBox) Body(o)->SetUseGravity(false);
        Record(o);
        return o;
    }
};

// "Enter Stay Stay ... Exit" with `stays` stays.
std::string EnterStaysExit(int stays) {
    std::string out = "Enter";
    for (int i = 0; i < stays; ++i) out.append(" Stay");
    return out.append(" Exit");
}

TEST_F(PhysicsTriggers, KinematicMoverReportsEnterOnceStayEachStepInsideAndExitOnce) {
    for (bool byMovePosition : {true, false}) {
        SCOPED_TRACE(byMovePosition ? "MovePosition" : "transform");
        log.reports.clear();
        GameObject* zone = Make(Kind::StaticTrigger, "zone", {0, 0, 0});
        GameObject* mover = Make(Kind::KinematicBox, "mover", {-3.05f, 0, 0});
        // Step k = 1 runs in this frame. The mover first overlaps at k = 21, where x = -0.95,
        // which is why the first report is expected at first + 20.
        const std::uint64_t first = runtime.Clock().frameCount + 1;
        // 0.1 m per step; the boxes overlap while |x| < 1, at 20 steps (x = -0.95 ... 0.95),
        // never within a contact margin of the edge.
        for (int k = 1; k <= 61; ++k) {
            Vector3 at{-3.05f + 0.1f * static_cast<float>(k), 0, 0};
            if (byMovePosition)
                mover->GetComponent<Rigidbody>()->MovePosition(at);
            else
                mover->GetTransform().SetPosition(at);
            Frames(1);
        }
        // Of the 20 overlapping steps the first gives Enter and the other 19 give Stay. Exit comes
        // one step later, at x = 1.05, which makes 21 reports.
        const std::string expected = EnterStaysExit(19);
        EXPECT_EQ(log.Sequence("zone"), expected);
        EXPECT_EQ(log.Sequence("mover"), expected);
        auto reports = log.Of("mover");
        ASSERT_EQ(reports.size(), 21u);
        for (size_t i = 0; i < reports.size(); ++i) {
            EXPECT_EQ(reports[i].frame, first + 20 + i) << "one report per step, no gaps";
            EXPECT_EQ(reports[i].other, "zone");
        }
        Destroy(zone);
        Destroy(mover);
        // Runs a frame after the destroy calls, before the second pass makes new objects with the
        // same names at the same places.
        Frames(1);
    }
}

// The filter rules: a report needs a body on one side, kinematic bodies meet only
// dynamic bodies and triggers, static geometry never meets a static trigger.
TEST_F(PhysicsTriggers, PairsReportOnlyWhenABodyIsInvolved) {
    const struct {
        Kind a, b;
        const char* expected; // "trigger", "collision" or "none"
    } cases[] = {
        {Kind::StaticTrigger, Kind::StaticBox, "none"},
        {Kind::StaticTrigger, Kind::StaticTrigger, "none"},
        {Kind::StaticTrigger, Kind::KinematicBox, "trigger"},
        {Kind::StaticTrigger, Kind::DynamicBox, "trigger"},
        {Kind::KinematicTrigger, Kind::StaticBox, "trigger"},
        {Kind::KinematicTrigger, Kind::KinematicTrigger, "trigger"},
        {Kind::StaticBox, Kind::KinematicBox, "none"},
        {Kind::KinematicBox, Kind::KinematicBox, "none"},
        {Kind::StaticBox, Kind::DynamicBox, "collision"},
        {Kind::KinematicBox, Kind::DynamicBox, "collision"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Pairs stand 10 apart so that they cannot touch each other, while the two boxes of a pair
        // are offset by 0.5 and 0.2 and overlap clearly.
        float x = 10.0f * static_cast<float>(i);
        Make(cases[i].a, std::string("a").append(std::to_string(i)), {x, 0, 0});
        Make(cases[i].b, std::string("b").append(std::to_string(i)), {x + 0.5f, 0.2f, 0});
    }
    Frames(3);
    for (size_t i = 0; i < std::size(cases); ++i) {
        for (std::string side : {"a", "b"}) {
            std::string name = side + std::to_string(i);
            // An Enter count other than one also ends up as "none", and the check for an empty log
            // below then fails, so duplicated reports are not missed.
            std::string got = log.Count(name, "TriggerEnter") == 1     ? "trigger"
                              : log.Count(name, "CollisionEnter") == 1 ? "collision"
                                                                       : "none";
            EXPECT_EQ(got, cases[i].expected) << "case " << i << " side " << side;
            if (got == "none") {
                EXPECT_TRUE(log.Of(name).empty()) << "case " << i << " side " << side;
            }
        }
    }
}

TEST_F(PhysicsTriggers, ABodysOwnTriggerReportsNothingAgainstItself) {
    GameObject* o = Box("self", {0, 0, 0});
    auto* sensor = o->AddComponent<BoxCollider>();
    sensor->SetIsTrigger(true);
    // The sensor encloses the solid box on the same object, so the two overlap in every step.
    // Gravity is off, so a change of position could come only from the object pushing itself.
    sensor->SetSize({3, 3, 3});
    Body(o)->SetUseGravity(false);
    Record(o);
    Frames(3);
    EXPECT_TRUE(log.Of("self").empty());
    EXPECT_EQ(o->GetTransform().Position(), (Vector3{0, 0, 0}));
}

TEST_F(PhysicsTriggers, FallingBodyPassesThroughATriggerReportingItsMotion) {
    GameObject* zone = Trigger("zone", {0, 0, 0}, {4, 1, 4});
    zone->SetTag("Zone");
    Record(zone);
    GameObject* ball = Object("ball", {0, 3, 0}, "Ball");
    ball->AddComponent<SphereCollider>();
    Body(ball);
    Record(ball);
    Frames(60);
    // From y = 3 this takes a fall of more than 6, well past the zone's underside at -0.5, so both
    // Enter and Exit must have happened by now.
    EXPECT_LT(ball->GetTransform().Position().y, -3.0f) << "the trigger held the ball up";
    EXPECT_EQ(log.Count("ball", "TriggerEnter"), 1);
    EXPECT_EQ(log.Count("ball", "TriggerExit"), 1);
    EXPECT_EQ(log.Count("zone", "TriggerEnter"), 1);
    EXPECT_EQ(log.Count("zone", "TriggerExit"), 1);
    // The counts above ensure that this loop meets one Enter from each side. The velocity is seen
    // from the reporting object: negative y for the falling ball, positive y for the zone it falls
    // into.
    for (const Report& r : log.reports) {
        if (r.event != "TriggerEnter") continue;
        if (r.self == "ball") {
            EXPECT_EQ(r.otherTag, "Zone");
            EXPECT_LT(r.contact.relativeVelocity.y, -3.0f);
        } else {
            EXPECT_EQ(r.otherTag, "Ball");
            EXPECT_GT(r.contact.relativeVelocity.y, 3.0f);
        }
    }
}

} // namespace
