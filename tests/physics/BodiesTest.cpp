/*
 * Steps small scenes at 0.02 s per frame and checks how rigid bodies respond to gravity, forces,
 * drag, freezes, transform changes and bad input. A test builds an object, adds a collider and
 * then a body, sets values, calls Frames, and compares the result with numbers worked out by hand.
 * Checks made before Frames therefore see only a setter's immediate effect. The last test uses its
 * own runtime, with no physics system in it.
 */
#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/Log.h"
#include "tests/physics/PhysicsTestSupport.h"

using namespace engine;
using namespace physics_test;

namespace {

class PhysicsBodies : public PhysicsScene {};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(PhysicsBodies, RestsOnGroundBoxUnderGravity) {
    using Shape = std::function<void(GameObject&)>;
    // The inner lambda copies d, since the returned builder runs long after this call has ended.
    auto capsule = [](CapsuleDirection d) {
        return [d](GameObject& o) { o.AddComponent<CapsuleCollider>()->SetDirection(d); };
    };
    // restY is the height of the object's origin, not of the shape's underside. The box with its
    // center raised by 1 starts 0.5 above its origin, so with its underside on the ground at 0.5
    // the origin settles at 0.
    const struct {
        const char* name;
        Shape shape;
        Vector3 scale;
        float restY; // the ground's top is at 0.5
    } cases[] = {
        {"box", [](GameObject& o) { o.AddComponent<BoxCollider>(); }, {1, 1, 1}, 1.0f},
        {"sphere", [](GameObject& o) { o.AddComponent<SphereCollider>(); }, {1, 1, 1}, 1.0f},
        {"upright capsule", capsule(CapsuleDirection::Y), {1, 1, 1}, 1.5f},
        {"lying capsule", capsule(CapsuleDirection::X), {1, 1, 1}, 1.0f},
        {"box scaled tall", [](GameObject& o) { o.AddComponent<BoxCollider>(); }, {1, 2, 1}, 1.5f},
        {"sphere scaled up", [](GameObject& o) { o.AddComponent<SphereCollider>(); }, {2, 2, 2}, 1.5f},
        {"box raised by its center",
         [](GameObject& o) { o.AddComponent<BoxCollider>()->SetCenter({0, 1, 0}); }, {1, 1, 1}, 0.0f},
        {"two spheres as one body",
         [](GameObject& o) {
             o.AddComponent<SphereCollider>()->SetCenter({-1, 0, 0});
             o.AddComponent<SphereCollider>()->SetCenter({1, 0, 0});
         },
         {1, 1, 1}, 1.0f},
    };
    Ground();
    // Eight cases, 4 m apart, run from x = -15 to 13, which keeps them clear of one another and
    // inside the ground's edges at -20 and 20.
    float x = -15;
    for (const auto& c : cases) {
        GameObject* o = Object(c.name, {x, c.restY + 1, 0});
        o->GetTransform().SetLocalScale(c.scale);
        c.shape(*o);
        Body(o);
        x += 4;
    }
    std::vector<float> lowest(std::size(cases), 1e9f);
    // A fall of 1 m takes about 0.45 s, so 150 steps (3 s) leave time to settle. The height is
    // sampled after every step because a body that sank and was pushed back out would look fine at
    // the end.
    for (int frame = 0; frame < 150; ++frame) {
        Frames(1);
        for (size_t i = 0; i < std::size(cases); ++i)
            lowest[i] = std::min(lowest[i], GameObject::Find(cases[i].name)->GetTransform().Position().y);
    }
    x = -15;
    for (size_t i = 0; i < std::size(cases); ++i, x += 4) {
        const auto& c = cases[i];
        GameObject* o = GameObject::Find(c.name);
        Vector3 at = o->GetTransform().Position();
        EXPECT_NEAR(at.y, c.restY, 0.02f) << c.name;
        EXPECT_LT(Vector3::Distance({at.x, 0, at.z}, {x, 0, 0}), 0.25f) << c.name << " wandered off";
        // Landing at 4.4 m/s dips in by up to one step's travel (9 cm), never through.
        EXPECT_GT(lowest[i], c.restY - 0.12f) << c.name << " sank into the ground";
        EXPECT_LT(o->GetComponent<Rigidbody>()->Velocity().Length(), 0.05f) << c.name;
    }
}

// With mass 2, the expected change along x is 10 * 0.02 / 2 = 0.1 for Force, 0.2 for Acceleration,
// 10 / 2 = 5 for Impulse and 10 for VelocityChange. The first two show only after a step, the
// others at once.
TEST_F(PhysicsBodies, ForceModesChangeVelocityByTheirDocumentedAmount) {
    const Vector3 input{10, 0, -4};
    const float mass = 2;
    const struct {
        ForceMode mode;
        Vector3 atOnce;    // change before the next step
        Vector3 afterStep; // change once the step has run, and for good
    } cases[] = {
        {ForceMode::Force, {}, input * kStep / mass},
        {ForceMode::Acceleration, {}, input * kStep},
        {ForceMode::Impulse, input / mass, input / mass},
        {ForceMode::VelocityChange, input, input},
    };
    // Each mode also runs on a body that has not been through a frame yet; velocity and force set
    // that early must give the same result.
    for (bool beforeBuilt : {false, true}) {
        for (const auto& c : cases) {
            std::string what = std::to_string(static_cast<int>(c.mode)) + (beforeBuilt ? " before built" : "");
            GameObject* o = Object("body", {0, 0, 0});
            o->AddComponent<SphereCollider>();
            Rigidbody* rb = Body(o);
            rb->SetMass(mass);
            rb->SetUseGravity(false);
            // Starting with some velocity shows that the force adds to it and does not replace it.
            const Vector3 start{0, 1, 0};
            rb->SetVelocity(start);
            if (!beforeBuilt) Frames(1);
            rb->AddForce(input, c.mode);
            ExpectNear(rb->Velocity(), start + c.atOnce, 1e-5f, what);
            Frames(1);
            ExpectNear(rb->Velocity(), start + c.afterStep, 1e-5f, what);
            // A second step must change nothing: a force counts for one step and is then dropped.
            Frames(1);
            ExpectNear(rb->Velocity(), start + c.afterStep, 1e-5f, what + " (second step)");
            Destroy(o);
            Frames(1);
        }
    }
}

// One step gives 10 / 1.03 = 9.7087 and 5 / 1.06 = 4.7170. The tolerance of 0.001 is tight enough
// to tell this from a plain 1 - drag * step factor, which would give 9.7 and 4.7.
TEST_F(PhysicsBodies, DragSlowsEachStepByOneOverOnePlusDragTimesStep) {
    GameObject* o = Object("body", {0, 0, 0});
    o->AddComponent<SphereCollider>();
    Rigidbody* rb = Body(o);
    rb->SetUseGravity(false);
    rb->SetDrag(1.5f);
    rb->SetAngularDrag(3.0f);
    rb->SetVelocity({10, 0, 0});
    rb->SetAngularVelocity({0, 5, 0});
    Frames(1);
    ExpectNear(rb->Velocity(), {10 / (1 + 1.5f * kStep), 0, 0}, 1e-3f);
    ExpectNear(rb->AngularVelocity(), {0, 5 / (1 + 3.0f * kStep), 0}, 1e-3f);
}

TEST_F(PhysicsBodies, GravityIsSettableAndEachBodyMayOptOut) {
    world.SetGravity({0, 0, -5});
    GameObject* falls = Object("falls", {0, 0, 0});
    falls->AddComponent<SphereCollider>();
    Rigidbody* fallsBody = Body(falls);
    GameObject* floats = Object("floats", {5, 0, 0});
    floats->AddComponent<SphereCollider>();
    Rigidbody* floatsBody = Body(floats);
    floatsBody->SetUseGravity(false);
    Frames(10);
    ExpectNear(fallsBody->Velocity(), {0, 0, -1}, 1e-4f);
    ExpectNear(floatsBody->Velocity(), {}, 1e-6f);
    ExpectNear(floats->GetTransform().Position(), {5, 0, 0}, 1e-6f);
}

TEST_F(PhysicsBodies, RotationCarriesOverAndTurnsAboutTheAngularVelocityAxis) {
    const Quaternion start = Quaternion::Euler(20, 30, 40);
    GameObject* o = Object("spinner", {0, 0, 0});
    o->GetTransform().SetRotation(start);
    o->AddComponent<SphereCollider>(); // uniform inertia: no precession
    Rigidbody* rb = Body(o);
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    Frames(5);
    EXPECT_LT(Quaternion::Angle(o->GetTransform().Rotation(), start), 0.01f);
    EXPECT_LT(Quaternion::Angle(rb->Rotation(), start), 0.01f);

    rb->SetAngularVelocity({0, 1, 0}); // one radian per second about +y
    Frames(50);
    // Fifty steps make one second, so the turn is one radian, about 57.3 degrees. It stands to the
    // left of start because the axis is the world's y, not the object's own tilted one.
    Quaternion expected = Quaternion::AngleAxis(kRad2Deg, Vector3::Up()) * start;
    EXPECT_LT(Quaternion::Angle(o->GetTransform().Rotation(), expected), 0.5f);
}

TEST_F(PhysicsBodies, SettingTheTransformOfADynamicBodyTeleportsItKeepingItsVelocity) {
    GameObject* o = Object("body", {0, 0, 0});
    o->AddComponent<BoxCollider>();
    Rigidbody* rb = Body(o);
    rb->SetUseGravity(false);
    rb->SetVelocity({1, 0, 0});
    Frames(5);
    o->GetTransform().SetPosition({0, 10, 3});
    Frames(1);
    // The step after the teleport moves the body 1 m/s * 0.02 s = 0.02 m on from the new place; x
    // would be 0.12 if the earlier 0.1 m of travel still counted.
    ExpectNear(o->GetTransform().Position(), {kStep, 10, 3}, 1e-4f);
    ExpectNear(rb->Position(), {kStep, 10, 3}, 1e-4f);
    ExpectNear(rb->Velocity(), {1, 0, 0}, 1e-5f);
}

// MovePosition only sets a target, and the next step reports the speed needed to reach it. Writing
// the transform places the body there without giving it any velocity.
TEST_F(PhysicsBodies, KinematicBodySweepsToMovePositionButJumpsWithItsTransform) {
    const struct {
        const char* name;
        bool useMove;
        Vector3 velocity; // over the step that reaches the target
    } cases[] = {
        {"MovePosition", true, {50, 0, 0}}, // 1 m in one 0.02 s step
        {"transform", false, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        GameObject* o = Object(c.name, {0, 0, 0});
        o->AddComponent<BoxCollider>();
        Rigidbody* rb = Body(o, true);
        Frames(1);
        if (c.useMove) {
            rb->MovePosition({1, 0, 0});
            EXPECT_EQ(o->GetTransform().Position(), (Vector3{0, 0, 0})) << "moved before the step";
        } else {
            o->GetTransform().SetPosition({1, 0, 0});
        }
        Frames(1);
        ExpectNear(o->GetTransform().Position(), {1, 0, 0}, 1e-6f, c.name);
        ExpectNear(rb->Position(), {1, 0, 0}, 1e-6f, c.name);
        ExpectNear(rb->Velocity(), c.velocity, 1e-3f, c.name);
        Frames(1);
        ExpectNear(rb->Velocity(), {}, 1e-3f, std::string(c.name) + " at rest again");
        Destroy(o);
    }
}

TEST_F(PhysicsBodies, FrozenAxesNeitherMoveNorTurn) {
    GameObject* o = Object("body", {0, 3, 0});
    o->AddComponent<BoxCollider>();
    Rigidbody* rb = Body(o);
    // Gravity stays on, so holding y at 3 also shows that a frozen axis ignores it, while x still
    // travels 10 * 0.02 = 0.2.
    rb->SetFreezePosition({false, true, false});
    rb->SetFreezeRotation({true, true, true});
    rb->SetVelocity({1, 0, 0});
    rb->SetAngularVelocity({0, 0, 3});
    rb->AddTorque({5, 5, 5}, ForceMode::Impulse);
    Frames(10);
    ExpectNear(o->GetTransform().Position(), {10 * kStep, 3, 0}, 1e-4f);
    EXPECT_LT(Quaternion::Angle(o->GetTransform().Rotation(), Quaternion::Identity()), 1e-3f);
    ExpectNear(rb->AngularVelocity(), {}, 1e-6f);
}

TEST_F(PhysicsBodies, BadValuesAreRefusedWithAWarningAndChangeNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    GameObject* o = Object("body", {0, 0, 0});
    auto* box = o->AddComponent<BoxCollider>();
    Rigidbody* rb = Body(o);
    rb->SetUseGravity(false);
    Frames(1);
    // The actions are only stored here; each runs in the loop below under its own LogCapture, so
    // the warning count belongs to that one call.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"zero mass", [&] { rb->SetMass(0); }},
        {"negative mass", [&] { rb->SetMass(-1); }},
        {"NaN mass", [&] { rb->SetMass(nan); }},
        {"negative drag", [&] { rb->SetDrag(-1); }},
        {"NaN velocity", [&] { rb->SetVelocity({nan, 0, 0}); }},
        {"infinite force", [&] { rb->AddForce({0, inf, 0}); }},
        {"NaN impulse", [&] { rb->AddForce({0, nan, 0}, ForceMode::Impulse); }},
        {"NaN torque", [&] { rb->AddTorque({nan, 0, 0}); }},
        {"NaN move", [&] { rb->MovePosition({nan, 0, 0}); }},
        {"infinite box size", [&] { box->SetSize({inf, 1, 1}); }},
        {"NaN gravity", [&] { world.SetGravity({0, nan, 0}); }},
    };
    for (const auto& [name, action] : cases) {
        LogCapture log;
        action();
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << name;
    }
    // These steps give a NaN or infinity that had slipped in time to reach the pose. Gravity is
    // off for this body, so it should not move at all.
    Frames(3);
    EXPECT_EQ(rb->Mass(), 1.0f);
    EXPECT_EQ(box->Size(), (Vector3{1, 1, 1}));
    EXPECT_EQ(world.Gravity(), (Vector3{0, -9.81f, 0}));
    ExpectNear(o->GetTransform().Position(), {}, 1e-6f);
    ExpectNear(rb->Velocity(), {}, 1e-6f);
}

// The collider and the body have no world to join, and one warning from each makes the expected
// two. Toggling the object and running frames must not repeat them.
TEST(PhysicsWithoutWorld, ComponentsWarnOnceEachAndStayInert) {
    LogCapture log;
    Runtime runtime;
    GameObject* o = GameObject::Create("lonely");
    o->GetTransform().SetPosition({0, 5, 0});
    o->AddComponent<SphereCollider>();
    Rigidbody* rb = o->AddComponent<Rigidbody>();
    rb->AddForce({0, 10, 0}, ForceMode::Impulse);
    rb->MovePosition({3, 3, 3});
    o->SetActive(false);
    o->SetActive(true);
    for (int i = 0; i < 10; ++i) runtime.Frame(kStep);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "lonely"));
    EXPECT_EQ(o->GetTransform().Position(), (Vector3{0, 5, 0}));
}

} // namespace
