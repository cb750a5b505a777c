/*
 * Checks ray queries against the physics world, using the scene helpers that the fixture inherits.
 * Each test places colliders, calls world.Raycast and compares the optional hit with positions
 * worked out by hand. The table test and the last test query without a Frames call after their
 * final scene change, so an answer from a stale scene would fail there.
 */
#include <optional>
#include <string>

#include "tests/physics/PhysicsTestSupport.h"

using namespace engine;
using namespace physics_test;

namespace {

class PhysicsRaycast : public PhysicsScene {};

TEST_F(PhysicsRaycast, FindsTheNearestSolidColliderAlongTheRay) {
    Ground();
    Box("box", {0, 2, 5});
    Trigger("trigger", {0, 2, 2}); // in the way, but rays ignore triggers
    GameObject* ball = Object("ball", {5, 2, 0});
    ball->AddComponent<SphereCollider>();
    Body(ball, true);
    // The box and the sphere reach 0.5 from their centres, so a ray from z = 0 meets the box at z
    // = 5 after 4.5. The "too short" case stops at 4.4, just before the ground that the first case
    // finds at 4.5.
    const struct {
        const char* name;
        Vector3 origin, direction;
        float maxDistance;
        const char* hit; // "" for none
        float distance;
        Vector3 normal;
    } cases[] = {
        {"down onto the ground", {10, 5, 10}, {0, -1, 0}, 100, "ground", 4.5f, {0, 1, 0}},
        {"length of direction ignored", {10, 5, 10}, {0, -7, 0}, 100, "ground", 4.5f, {0, 1, 0}},
        {"past the trigger to the box", {0, 2, 0}, {0, 0, 1}, 100, "box", 4.5f, {0, 0, -1}},
        {"onto a kinematic sphere", {5, 2, -5}, {0, 0, 1}, 100, "ball", 4.5f, {0, 0, -1}},
        {"too short", {10, 5, 10}, {0, -1, 0}, 4.4f, "", 0, {}},
        {"pointing away", {10, 5, 10}, {0, 1, 0}, 100, "", 0, {}},
        {"zero direction", {10, 5, 10}, {0, 0, 0}, 100, "", 0, {}},
        {"zero length", {10, 5, 10}, {0, -1, 0}, 0, "", 0, {}},
    };
    for (const auto& c : cases) {
        std::optional<RaycastHit> hit = world.Raycast(c.origin, c.direction, c.maxDistance);
        if (!*c.hit) {
            EXPECT_FALSE(hit) << c.name;
            continue;
        }
        ASSERT_TRUE(hit) << c.name;
        EXPECT_EQ(hit->object.Get()->Name(), c.hit) << c.name;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.name;
        EXPECT_LT(Vector3::Distance(hit->normal, c.normal), 1e-3f) << c.name;
        // The direction is normalized here because distance counts in world units: {0, -7, 0} must
        // still give a point 4.5 below the origin.
        EXPECT_LT(Vector3::Distance(hit->point, c.origin + c.direction.Normalized() * c.distance), 1e-3f) << c.name;
    }
}

// Engine and Bullet rotations must agree in sense, not only in axis: a long box
// turned 30 degrees about y lies where the engine's math puts its long axis.
TEST_F(PhysicsRaycast, RotatedBoxLiesWhereTheEngineRotatesIt) {
    const Quaternion turn = Quaternion::Euler(0, 30, 0);
    GameObject* plank = Box("plank", {0, 0, 0}, {6, 1, 0.5f});
    plank->GetTransform().SetRotation(turn);
    Frames(1);
    Vector3 along = turn * Vector3::Right() * 2.5f;
    // The plank turned the wrong way would lie here. The two directions are 60 degrees apart, so
    // this point is about 2.17 from the long axis, far beyond the half width of 0.25.
    Vector3 mirrored = turn.Inverse() * Vector3::Right() * 2.5f;
    auto hit = world.Raycast(along + Vector3{0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.Get(), plank);
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-3f);
    EXPECT_FALSE(world.Raycast(mirrored + Vector3{0, 5, 0}, {0, -1, 0}));
}

TEST_F(PhysicsRaycast, SeesObjectsMovedScaledOrAddedSinceTheLastStep) {
    GameObject* box = Box("box", {0, 0, 0});
    Frames(1);
    box->GetTransform().SetPosition({20, 0, 0});
    box->GetTransform().SetLocalScale({4, 1, 1});
    Box("late", {-20, 0, 0});
    // At x = 21.5 the ray hits only if both changes are seen: scaled by 4 the box spans 18 to 22,
    // unscaled just 19.5 to 20.5.
    auto moved = world.Raycast({21.5f, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->object.Get(), box);
    EXPECT_NEAR(moved->distance, 4.5f, 1e-3f);
    EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, -1, 0}));
    auto late = world.Raycast({-20, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(late);
    EXPECT_EQ(late->object.Get()->Name(), "late");
}

} // namespace
