/*
 * Spins nodes with the wheel component in a bare runtime and measures the local rotation that is
 * left on them. Each test builds its objects, sets the component's fields and then steps frames of
 * known length, so the expected turn is the rate times the stepped time. Rotations are compared as
 * an angle in degrees with a small tolerance, because many small turns add up rounding. The
 * fixture owns the runtime and destroys its objects after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/riders/WheelRotateSelf.h"

using namespace engine;
using game::WheelRotateSelf;

namespace {

constexpr float kFrame = 0.02f;

class WheelSpin : public ::testing::Test {
protected:
    Runtime rt;
    void TearDown() override { rt.DestroyAll(); }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) rt.Frame(kFrame);
    }
};

float AngleBetween(Quaternion a, Quaternion b) { return Quaternion::Angle(a, b); }

} // namespace

TEST_F(WheelSpin, TurnsEachEnabledLocalAxisByRateTimesFrameTime) {
    struct Case {
        bool x, y, z;
        Vector3 expectedEuler; // after 0.5 s at 60 degrees per second
    } cases[] = {
        {true, false, false, {30, 0, 0}},
        {false, true, false, {0, 30, 0}},
        {false, false, true, {0, 0, 30}},
        {false, false, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << c.y << c.z);
        GameObject* wheel = GameObject::Create("wheel");
        wheel->GetTransform().SetLocalPosition({1, 2, 3});
        auto* spin = wheel->AddComponent<WheelRotateSelf>();
        spin->RotateAxialX = c.x;
        spin->RotateAxialY = c.y;
        spin->RotateAxialZ = c.z;
        spin->angle = 60;
        // The start rotation is read after this frame, so anything the first frame already turned
        // is left out of the measurement.
        rt.Frame(kFrame); // the first frame starts the component
        const Quaternion start = wheel->GetTransform().LocalRotation();
        // 25 frames of 0.02 s make 0.5 s, which at 60 degrees per second is a turn of 30.
        Run(25);
        const Quaternion turned = start * Quaternion::Euler(c.expectedEuler);
        EXPECT_LT(AngleBetween(wheel->GetTransform().LocalRotation(), turned), 0.05f);
        EXPECT_EQ(wheel->GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
        Destroy(wheel);
        rt.Frame(kFrame);
    }
}

TEST_F(WheelSpin, BanRotateFreezesAndTheEngineCanChangeTheRateAnyFrame) {
    GameObject* wheel = GameObject::Create("wheel");
    auto* spin = wheel->AddComponent<WheelRotateSelf>();
    spin->angle = 360;
    spin->banRotate = true;
    Run(10);
    EXPECT_LT(AngleBetween(wheel->GetTransform().LocalRotation(), Quaternion::Identity()), 1e-4f);

    spin->banRotate = false;
    spin->angle = -100; // rolling backwards
    // One frame of 0.1 s at -100 gives -10 degrees. The test enables no axis itself, so the turn
    // about x rests on the component's default axes.
    rt.Frame(0.1f);
    EXPECT_LT(AngleBetween(wheel->GetTransform().LocalRotation(), Quaternion::Euler(-10, 0, 0)), 0.05f);
}

TEST_F(WheelSpin, SpinsTheNodeItIsGivenAndStopsWhenThatNodeIsGone) {
    GameObject* holder = GameObject::Create("holder");
    GameObject* rim = GameObject::Create("rim", &holder->GetTransform());
    auto* spin = holder->AddComponent<WheelRotateSelf>();
    spin->m_Transform = rim;
    spin->angle = 90;
    rt.Frame(kFrame);
    Run(10);
    // Ten frames alone give 90 * 0.2 = 18 degrees; the bound of 15 holds whether or not the first
    // frame turned the rim as well.
    EXPECT_GT(AngleBetween(rim->GetTransform().LocalRotation(), Quaternion::Identity()), 15.0f);
    EXPECT_LT(AngleBetween(holder->GetTransform().LocalRotation(), Quaternion::Identity()), 1e-4f);

    Destroy(rim);
    Run(3); // nothing to turn any more, and no crash
    EXPECT_FALSE(spin->m_Transform);
}
