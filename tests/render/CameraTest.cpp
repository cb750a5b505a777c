/*
 * Checks that the camera's conversions between world, screen and viewport space agree with one
 * another. The Cameras fixture runs its tests once in perspective and once in orthographic mode,
 * with a camera that is moved and turned so that mistakes do not cancel out at the origin. The
 * last test uses a plain camera for the field of view and a partial viewport.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

class Cameras : public ::testing::TestWithParam<bool> {
protected:
    Runtime rt;
    Camera* camera = nullptr;
    void SetUp() override {
        App::SetScreenSize(540, 960);
        GameObject* o = GameObject::Create("cam");
        o->SetTag("MainCamera");
        o->GetTransform().SetPosition({1, 2, -5});
        o->GetTransform().SetLocalEulerAngles({10, 20, 0});
        camera = o->AddComponent<Camera>();
        camera->orthographic = GetParam();
    }
};

TEST_P(Cameras, ScreenAndWorldPointsRoundTrip) {
    // z is the distance in front of the camera in world units. The points include two opposite
    // screen corners.
    const Vector3 screens[] = {{270, 480, 10}, {0, 0, 3}, {540, 960, 50}, {100, 700, 0.5f}};
    for (Vector3 s : screens) {
        Vector3 back = camera->WorldToScreenPoint(camera->ScreenToWorldPoint(s));
        EXPECT_NEAR(back.x, s.x, 0.05f);
        EXPECT_NEAR(back.y, s.y, 0.05f);
        EXPECT_NEAR(back.z, s.z, 0.01f);
    }
}

TEST_P(Cameras, APointStraightAheadIsTheViewportCentre) {
    Vector3 ahead = camera->GetTransform().Position() + camera->GetTransform().Forward() * 7;
    Vector3 v = camera->WorldToViewportPoint(ahead);
    EXPECT_NEAR(v.x, 0.5f, 1e-4f);
    EXPECT_NEAR(v.y, 0.5f, 1e-4f);
    EXPECT_NEAR(v.z, 7, 1e-4f);
    // (270, 480) is the middle of the 540 x 960 screen, so the ray must run along Forward; a dot
    // product of 1 between unit vectors means the same direction.
    Ray ray = camera->ScreenPointToRay({270, 480, 0});
    EXPECT_NEAR(Vector3::Dot(ray.direction, camera->GetTransform().Forward()), 1, 1e-4f);
    EXPECT_EQ(Camera::Main(), camera);
}

INSTANTIATE_TEST_SUITE_P(PerspectiveAndOrthographic, Cameras, ::testing::Values(false, true));

TEST(CameraViewport, PerspectiveEdgesFollowTheVerticalFieldOfView) {
    Runtime rt;
    App::SetScreenSize(540, 960);
    auto* c = GameObject::Create("cam")->AddComponent<Camera>();
    c->fieldOfView = 60;
    // The top edge at distance d is d * tan(30 degrees) above the axis.
    Vector3 top = c->ViewportToWorldPoint({0.5f, 1, 10});
    EXPECT_NEAR(top.y, 10 * std::tan(30 * kDeg2Rad), 1e-3f);
    // Fractions of the screen: half of 960 is 480 pixels, and the aspect becomes 540 / 480 = 1.125
    // in place of the full screen's 0.5625.
    c->rect = {0, 0.25f, 1, 0.5f};
    EXPECT_FLOAT_EQ(c->PixelRect().height, 480);
    EXPECT_NEAR(c->Aspect(), 540.0f / 480.0f, 1e-5f);
}

} // namespace
