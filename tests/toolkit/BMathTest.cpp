/*
 * Checks the plane geometry helpers of BMath: distances and angles that ignore one axis, and the
 * line through two points. The vector forms are pinned to worked numbers first; the object forms
 * are then compared with the vector forms at known world positions, so those tests only have to
 * show which position or rotation is read. Angles are checked in degrees and in radians against
 * the same table.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "game/toolkit/BMath.h"

using engine::Vector3;
using game::BMath;

namespace {

constexpr float kPi = 3.1415927f;

TEST(BMath, DistancesDropOneAxis) {
    struct Case {
        Vector3 from, to;
        float xy, xz;
    };
    // The first row differs by (3, 4, 97): x and y give the 3-4-5 triangle, while x and z give the
    // root of 9 + 97 * 97. A large step on the dropped axis would show up at once if it leaked in.
    const Case cases[] = {
        {{1, 2, 3}, {4, 6, 100}, 5, std::sqrt(9.0f + 97 * 97)},
        {{1, 100, 2}, {4, -7, 6}, std::sqrt(9.0f + 107 * 107), 5},
        {{-3, -4, 0}, {0, 0, 0}, 5, 3},
        {{2, 2, 2}, {2, 2, 2}, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(BMath::GetDistanceXY(c.from, c.to), c.xy);
        EXPECT_FLOAT_EQ(BMath::GetDistanceXZ(c.from, c.to), c.xz);
        // Distance has no direction.
        EXPECT_FLOAT_EQ(BMath::GetDistanceXY(c.to, c.from), c.xy);
    }
}

TEST(BMath, HeadingsAndDirectionsFromTwoPoints) {
    struct Case {
        Vector3 from, to;
        float angle3D; // heading in x-z: 0 along +z, positive toward +x
        float angle2D; // direction in x-y: 0 along +x, positive toward +y
    };
    // A step along the dropped axis alone leaves no direction in the plane, and the angle is then
    // 0, as for (0, 1, 0) in x-z. For (3, 7, 4) the heading is atan2(3, 4) and the direction
    // atan2(7, 3).
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, 90, 0},
        {{0, 0, 0}, {0, 1, 0}, 0, 90},
        {{0, 0, 0}, {0, 0, 1}, 0, 0},
        {{0, 0, 0}, {-1, 0, 0}, -90, 180},
        {{0, 0, 0}, {0, -1, 0}, 0, -90},
        {{0, 0, 0}, {0, 0, -1}, 180, 0},
        {{5, 5, 5}, {6, 6, 6}, 45, 45},     // only the difference counts
        {{0, 0, 0}, {3, 7, 4}, 36.869898f, 66.801409f}, // the third axis is ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "to (" << c.to.x << ", " << c.to.y << ", " << c.to.z << ")");
        EXPECT_NEAR(BMath::GetAngle3D(c.from, c.to), c.angle3D, 1e-4f);
        EXPECT_NEAR(BMath::GetAngle2D(c.from, c.to), c.angle2D, 1e-4f);
        EXPECT_NEAR(BMath::GetRaidan3D(c.from, c.to), c.angle3D * kPi / 180, 1e-6f);
        EXPECT_NEAR(BMath::GetRaidan2D(c.from, c.to), c.angle2D * kPi / 180, 1e-6f);
    }
    // The two quoted right angles come out exactly.
    EXPECT_EQ(BMath::GetAngle2D(Vector3{0, 0, 0}, Vector3{0, 1, 0}), 90.0f);
    EXPECT_EQ(BMath::GetAngle3D(Vector3{0, 0, 0}, Vector3{1, 0, 0}), 90.0f);
}

TEST(BMath, RaidanFromRollPointsUpWhenUnrotated) {
    const struct {
        float roll;
        float radians;
    } cases[] = {{0, kPi / 2}, {90, kPi}, {-90, 0}, {270, 2 * kPi}};
    // The result is roll + 90 degrees and is not wrapped: a roll of 270 gives 2 pi rather than 0.
    for (const auto& c : cases) EXPECT_NEAR(BMath::GetRaidan2D(Vector3{0, 0, c.roll}), c.radians, 1e-6f);
}

class BMathObjects : public ::testing::Test {
protected:
    engine::Runtime rt;
};

TEST_F(BMathObjects, ObjectFormsUseWorldPositions) {
    engine::GameObject* parent = engine::GameObject::Create("parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    engine::Transform& from = engine::GameObject::Create("from", &parent->GetTransform())->GetTransform();
    from.SetLocalPosition({0, 0, 5}); // world (10, 0, 5)
    engine::Transform& to = engine::GameObject::Create("to")->GetTransform();
    to.SetPosition({13, 4, 9});

    // The difference is (3, 4, 4), so both distances are 5. Reading the local position (0, 0, 5)
    // of "from" instead would make x differ by 13.
    const Vector3 a{10, 0, 5}, b{13, 4, 9};
    EXPECT_FLOAT_EQ(BMath::GetDistanceXY(from, to), 5);
    EXPECT_FLOAT_EQ(BMath::GetDistanceXZ(from, to), 5);
    EXPECT_FLOAT_EQ(BMath::GetRaidan3D(from, to), BMath::GetRaidan3D(a, b));
    EXPECT_FLOAT_EQ(BMath::GetAngle3D(from, to), BMath::GetAngle3D(a, b));
    EXPECT_FLOAT_EQ(BMath::GetRaidan2D(from, to), BMath::GetRaidan2D(a, b));
    EXPECT_FLOAT_EQ(BMath::GetAngle2D(from, to), BMath::GetAngle2D(a, b));
}

TEST_F(BMathObjects, RaidanOfAnObjectReadsItsOwnRollNotTheWorldRoll) {
    engine::GameObject* parent = engine::GameObject::Create("parent");
    parent->GetTransform().SetLocalEulerAngles({0, 0, 30});
    engine::Transform& child = engine::GameObject::Create("child", &parent->GetTransform())->GetTransform();
    child.SetLocalEulerAngles({0, 0, 60});
    // The world roll is 30 + 60 = 90 and would give 180 degrees; the child's own 60 gives 150.
    EXPECT_NEAR(BMath::GetRaidan2D(child), (60 + 90) * kPi / 180, 1e-6f);
}

TEST(BMath, GetKBGivesTheLineThroughTwoPoints) {
    struct Case {
        float x1, y1, x2, y2, k, b;
    };
    // For (1, 1) and (3, 0) the slope is -1 / 2 and b is 1 + 0.5 * 1 = 1.5.
    const Case cases[] = {
        {0, 2, 1, 5, 3, 2},
        {1, 1, 3, 0, -0.5f, 1.5f},
        {-2, -1, 2, 3, 1, 1},
        {0, -100, 1, -100, 0, -100}, // a slider whose fill does not move
        {4, 7, -4, 7, 0, 7},
    };
    for (const Case& c : cases) {
        const BMath::KB line = BMath::GetKB(c.x1, c.y1, c.x2, c.y2);
        EXPECT_FLOAT_EQ(line.k, c.k);
        EXPECT_FLOAT_EQ(line.b, c.b);
        // Putting both points back into the line catches a k and b that do not belong together.
        EXPECT_FLOAT_EQ(line.b + line.k * c.x1, c.y1);
        EXPECT_FLOAT_EQ(line.b + line.k * c.x2, c.y2);
    }
}

TEST(BMath, GetKBOfAVerticalLineIsTheConstantThroughTheFirstPoint) {
    struct Case {
        float x1, y1, x2, y2;
    };
    // With x1 equal to x2 the slope would divide by zero. The result is k = 0 and b = y1 instead,
    // also when the two points coincide, so (2, 1) to (2, 7) gives the constant 1.
    const Case cases[] = {{2, 1, 2, 7}, {2, 3, 2, 3}, {0, 0, 0, 5}, {-1, 4, -1, -4}};
    for (const Case& c : cases) {
        const BMath::KB line = BMath::GetKB(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(line.k, 0);
        EXPECT_EQ(line.b, c.y1);
        EXPECT_TRUE(std::isfinite(line.b + line.k * c.x1));
    }
}

} // namespace
