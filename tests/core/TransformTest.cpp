/*
 * Checks how objects in a hierarchy are placed and turned, and the quaternion and matrix
 * arithmetic behind it, with small cases worked out by hand. The Transforms tests create named
 * objects under a live Runtime, set position, rotation or scale, and read back local or world
 * values. Angles are in degrees. Computed vectors are compared with a tolerance, but angles that
 * were set directly must come back exactly.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

constexpr float kTol = 1e-3f;

void ExpectNear(Vector3 a, Vector3 b, float tol = kTol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class Transforms : public ::testing::Test {
protected:
    Runtime rt;
    Transform& Make(const char* name, Transform* parent = nullptr) {
        return GameObject::Create(name, parent)->GetTransform();
    }
};

TEST_F(Transforms, AxesFollowTheLeftHandedYUpConvention) {
    struct Case {
        Vector3 euler;
        Vector3 forward;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}},
        {{0, 90, 0}, {1, 0, 0}},   // yaw right turns forward to +x
        {{0, -90, 0}, {-1, 0, 0}},
        {{90, 0, 0}, {0, -1, 0}},  // positive pitch looks down
        {{0, 0, 90}, {0, 0, 1}},   // roll keeps forward
    };
    for (const Case& c : cases) {
        Transform& t = Make("t");
        t.SetLocalEulerAngles(c.euler);
        ExpectNear(t.Forward(), c.forward);
    }
    // Roll leaves forward alone, so a second axis is needed to see it: up goes to -x.
    Transform& rolled = Make("rolled");
    rolled.SetLocalEulerAngles({0, 0, 90});
    ExpectNear(rolled.Up(), {-1, 0, 0});
}

// The order is what counts: were the pitch made about the world x axis after the yaw, forward
// would lie on that axis and stay at {1, 0, 0} instead of reaching {0.87, -0.5, 0}.
TEST_F(Transforms, YawThenPitchThenRoll) {
    Transform& t = Make("t");
    t.SetLocalEulerAngles({30, 90, 0});
    // Yawed to face +x, then pitched down by 30 degrees about its own right axis.
    ExpectNear(t.Forward(), {std::cos(30 * kDeg2Rad), -std::sin(30 * kDeg2Rad), 0});
}

TEST_F(Transforms, DirectlySetEulerAnglesReadBackAsSet) {
    const Vector3 cases[] = {{0, 0, 190}, {-30, 0, 0}, {0, -45.5f, 0}, {77.5f, 0, 0}, {0, 400, 0}, {-720, 10, 5}};
    for (Vector3 e : cases) {
        Transform& t = Make("t");
        t.SetLocalEulerAngles(e);
        // Exact equality: the angles are kept as given, so 400 is not folded to 40, nor -720 to 0.
        EXPECT_EQ(t.LocalEulerAngles(), e);
    }
}

TEST_F(Transforms, DerivedAnglesAreNormalisedToZeroTo360) {
    Transform& t = Make("t");
    t.SetLocalEulerAngles({0, -30, 0});
    // World angles are worked out from the rotation, hence 330 for -30. After Rotate the local
    // angles are derived too, so -90 reads as 270.
    ExpectNear(t.EulerAngles(), {0, 330, 0});

    t.Rotate({0, -60, 0});
    ExpectNear(t.LocalEulerAngles(), {0, 270, 0});

    Transform& r = Make("r");
    r.SetLocalEulerAngles({0, 0, 10});
    r.Rotate(Vector3::Forward(), -20, Space::Self);
    ExpectNear(r.LocalEulerAngles(), {0, 0, 350});

    Transform& q = Make("q");
    q.SetLocalRotation(Quaternion::Euler(-10, 200, 0));
    Vector3 e = q.LocalEulerAngles();
    for (float a : {e.x, e.y, e.z}) {
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, 360.0f);
    }
    // Different angle triples can describe one rotation, so the test rebuilds a rotation from the
    // angles it read and compares where that points.
    ExpectNear(Quaternion::Euler(e) * Vector3::Forward(), q.Forward());
}

TEST_F(Transforms, RotateAboutOwnOrWorldAxes) {
    Transform& self = Make("self");
    Transform& world = Make("world");
    for (Transform* t : {&self, &world}) t->SetLocalEulerAngles({0, 90, 0}); // facing +x
    self.Rotate(Vector3::Right(), 90, Space::Self);   // own right is world -z: pitch down
    world.Rotate(Vector3::Right(), 90, Space::World); // world x: forward (+x) stays
    ExpectNear(self.Forward(), {0, -1, 0});
    ExpectNear(world.Forward(), {1, 0, 0});
    // Forward lies on the axis of rotation and cannot show the turn, so up is checked as well.
    ExpectNear(world.Up(), {0, 0, 1});
}

TEST_F(Transforms, RotateAroundAPointMovesAndTurns) {
    Transform& t = Make("t");
    t.SetPosition({0, 0, 10});
    t.RotateAround({0, 0, 0}, Vector3::Up(), 90);
    ExpectNear(t.Position(), {10, 0, 0});
    ExpectNear(t.Forward(), {1, 0, 0});
}

TEST_F(Transforms, ChildrenFollowParentsAndConvertPoints) {
    Transform& parent = Make("parent");
    parent.SetPosition({1, 2, 3});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = Make("child", &parent);
    child.SetLocalPosition({0, 0, 1});
    // Scale, then rotation, then translation: {0, 0, 1} doubles to {0, 0, 2}, the yaw turns it to
    // {2, 0, 0}, and adding {1, 2, 3} gives {3, 2, 3}.
    ExpectNear(child.Position(), {3, 2, 3});
    ExpectNear(child.LossyScale(), {2, 2, 2});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {0, 0, 1});
    ExpectNear(parent.TransformPoint({1, 0, 0}), {1, 2, 1});
    ExpectNear(parent.InverseTransformDirection(parent.TransformDirection({0.3f, 0.4f, 0.5f})), {0.3f, 0.4f, 0.5f});
}

TEST_F(Transforms, AttachKeepingWorldOrLocalPlacement) {
    Transform& pivot = Make("pivot");
    pivot.SetPosition({0, -10, 0});
    pivot.SetLocalEulerAngles({45, 0, 0});

    Transform& keepWorld = Make("keepWorld");
    keepWorld.SetPosition({0, 1, 5});
    keepWorld.SetLocalEulerAngles({0, 30, 0});
    Quaternion before = keepWorld.Rotation();
    keepWorld.SetParent(&pivot, true);
    ExpectNear(keepWorld.Position(), {0, 1, 5});
    EXPECT_NEAR(Quaternion::Angle(keepWorld.Rotation(), before), 0, 0.05f);

    Transform& keepLocal = Make("keepLocal");
    keepLocal.SetLocalPosition({0, 1, 5});
    keepLocal.SetLocalEulerAngles({0, 0, 190});
    keepLocal.SetParent(&pivot, false);
    ExpectNear(keepLocal.LocalPosition(), {0, 1, 5});
    // SetParent with false leaves the local values untouched, even the 190 as it was set, while
    // true recomputes them to hold the world placement.
    EXPECT_EQ(keepLocal.LocalEulerAngles(), (Vector3{0, 0, 190}));
    ExpectNear(keepLocal.Position(), pivot.TransformPoint({0, 1, 5}));

    // Turning the pivot carries both along.
    pivot.SetLocalEulerAngles({50, 0, 0});
    ExpectNear(keepLocal.Position(), pivot.TransformPoint({0, 1, 5}));

    keepWorld.SetParent(nullptr, true);
    EXPECT_EQ(keepWorld.Parent(), nullptr);
    EXPECT_EQ(pivot.ChildCount(), 1);
}

TEST_F(Transforms, RefusesToParentUnderItsOwnDescendant) {
    Transform& a = Make("a");
    Transform& b = Make("b", &a);
    LogCapture log;
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    // Accepting the call would close a loop of parents, so it changes neither link and logs an
    // error.
    EXPECT_EQ(b.Parent(), &a);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "descendant"));
}

TEST_F(Transforms, SiblingOrderCanBeChanged) {
    Transform& root = Make("root");
    Transform& a = Make("a", &root);
    Transform& b = Make("b", &root);
    Transform& c = Make("c", &root);
    // The order a, b, c becomes c, a, b, and then c, b, a. Index 3, one past the end, gives null.
    c.SetAsFirstSibling();
    a.SetAsLastSibling();
    EXPECT_EQ(root.GetChild(0), &c);
    EXPECT_EQ(root.GetChild(1), &b);
    EXPECT_EQ(root.GetChild(2), &a);
    EXPECT_EQ(a.GetSiblingIndex(), 2);
    EXPECT_EQ(root.GetChild(3), nullptr);
}

TEST(Quaternions, LookRotationFacesTheTarget) {
    // Straight up is the special direction: it is parallel to the world's up axis, so the two
    // together do not fix a right axis. The third entry is not of unit length, hence Normalized in
    // the comparison.
    const Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {0.3f, -0.5f, 0.8f}, {0, 1, 0}};
    for (Vector3 d : dirs) ExpectNear(Quaternion::LookRotation(d) * Vector3::Forward(), d.Normalized());
}

TEST(Quaternions, MatrixInverseUndoesTheTransform) {
    // The scale differs on each axis, so undoing scale and rotation in the wrong order would miss
    // the starting point.
    Matrix4 m = Matrix4::TRS({1, -2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    Vector3 p{0.5f, -1.5f, 2.5f};
    ExpectNear(m.Inverse().MultiplyPoint(m.MultiplyPoint(p)), p);
}

} // namespace
