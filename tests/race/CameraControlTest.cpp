#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "game/race/CameraControl.h"
#include "game/race/GameCentral.h"
#include "game/race/UICanvas.h"
#include "tests/race/RaceTestSupport.h"

namespace race_test {
namespace {

using game::CameraControl;
using game::GameCentral;
using game::GameState;

// Length of the per-axis shortest turns from a to b, as the turn's arrival test sees it.
float AngleGap(Vector3 a, Vector3 b) {
    const Vector3 d{mathf::DeltaAngle(a.x, b.x), mathf::DeltaAngle(a.y, b.y), mathf::DeltaAngle(a.z, b.z)};
    return d.Length();
}

class RaceCamera : public RaceScene {
protected:
    GameObject* cameraObject = nullptr;
    Camera* camera = nullptr;
    CameraControl* control = nullptr;
    bool humanFirst = true;

    void SetUp() override {
        RaceScene::SetUp();
        App::SetScreenSize(1080, 1920);
        if (humanFirst) MakeHuman(0);
        cameraObject = GameObject::Create("Main Camera");
        camera = cameraObject->AddComponent<Camera>();
        control = cameraObject->AddComponent<CameraControl>();
    }
    void TearDown() override {
        RaceScene::TearDown();
        App::Install(nullptr);
    }

    Transform& Cam() const { return cameraObject->GetTransform(); }
    Vector3 Angles() const { return Cam().LocalEulerAngles(); }

    // Grid, then the start control.
    void StartRace() {
        Frames(1);
        GameCentral::ChangeGameState(GameState::Preparation);
        Frames(1);
        GameCentral::ChangeGameState(GameState::Playing);
    }
    // The race screen with only its hidden race panel: the hand-off shows it.
    GameObject* ScreenWithRacePanel() {
        GameObject* screen = GameObject::Create("UICanvas");
        GameObject* panel = GameObject::Create("UIPlaying", &screen->GetTransform());
        panel->SetActive(false);
        screen->AddComponent<game::UICanvas>()->UIPlaying = panel;
        return panel;
    }
};

// Horizontal field of view of a lens on a screen of the given shape.
float Across(CameraControl::Lens lens, float width, float height) {
    return 2 * std::atan(std::tan(lens.fieldOfView * 0.5f * kDeg2Rad) * width / height) * kRad2Deg;
}

TEST(CameraLens, PortraitKeepsTheSquareWidthAndOpensUpwardSquareAndLandscapeKeepTheHeight) {
    struct Case {
        int width, height;
        float across;  // horizontal degrees, 0 when the vertical is fixed instead
        float upright; // vertical degrees, 0 when the horizontal is fixed instead
        float shift;
    };
    const Case cases[] = {
        {1080, 1080, 0, 58.5f, 0},    // the reference look
        {1920, 1080, 0, 58.5f, 0},
        {1080, 1200, 58.5f, 0, 0.4f / 3}, // 9:10 eases toward the portrait placement
        {1080, 1440, 58.5f, 0, 0.4f},     // 3:4: the focus at 30 % of the height from here on
        {1080, 1920, 58.5f, 0, 0.4f},
        {540, 1200, 58.5f, 0, 0.4f},
        {1080, 2520, 58.5f, 0, 0.4f},     // 9:21
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto lens = CameraControl::LensFor(58.5f, c.width, c.height, CameraControl::RaceFocus, {60, {}});
        if (c.across > 0) EXPECT_NEAR(Across(lens, c.width, c.height), c.across, 1e-3f);
        if (c.upright > 0) EXPECT_NEAR(lens.fieldOfView, c.upright, 1e-4f);
        EXPECT_NEAR(lens.lensShift.y, c.shift, 1e-5f);
        EXPECT_EQ(lens.lensShift.x, 0);
    }
    // At 9:16 the view is about 90° high where it was 32.9°.
    EXPECT_NEAR(CameraControl::LensFor(58.5f, 1080, 1920, CameraControl::RaceFocus, {60, {}}).fieldOfView, 89.7f, 0.1f);
    for (auto [w, h] : {std::pair{0, 1920}, std::pair{1080, 0}}) {
        const CameraControl::Lens kept = CameraControl::LensFor(58.5f, w, h, CameraControl::RaceFocus, {60, {0, 0.25f}});
        EXPECT_EQ(kept.fieldOfView, 60) << "no screen yet: the camera keeps its own";
        EXPECT_EQ(kept.lensShift, (Vector2{0, 0.25f}));
    }
}

TEST_F(RaceCamera, TakesItsLensFromTheScreenPutsTheFocusLowAndFollowsAResize) {
    HumanNode().SetPosition({0, 0, 20});
    Frames(1);
    EXPECT_NEAR(Across({camera->fieldOfView, {}}, 1080, 1920), 58.5f, 1e-3f);
    // The rider's wheels (the orbit's focus) at 30 % of the height, in the middle across.
    const Vector3 seen = camera->WorldToViewportPoint(HumanNode().Position());
    EXPECT_NEAR(seen.x, 0.5f, 1e-4f);
    EXPECT_NEAR(seen.y, 0.3f, 1e-4f);
    EXPECT_NEAR(camera->ViewportToWorldPoint(seen).z, HumanNode().Position().z, 1e-3f) << "and back";
    // On the grid higher and a little right, back to the race placement as the swoop comes in.
    GameCentral::ChangeGameState(GameState::Preparation);
    Frames(1);
    const Vector3 onGrid = camera->WorldToViewportPoint(HumanNode().Position());
    EXPECT_NEAR(onGrid.x, 0.56f, 1e-3f);
    EXPECT_NEAR(onGrid.y, 0.42f, 1e-3f);
    GameCentral::ChangeGameState(GameState::Playing);
    float lastY = onGrid.y;
    for (int i = 0; i < 120 && control->nearFar; ++i) {
        Frames(1);
        const float y = camera->WorldToViewportPoint(HumanNode().Position()).y;
        EXPECT_LE(y, lastY + 1e-4f) << "frame " << i << ": the focus only comes down";
        lastY = y;
    }
    EXPECT_NEAR(camera->lensShift.x, 0, 1e-5f);
    EXPECT_NEAR(camera->lensShift.y, 0.4f, 1e-5f) << "the race placement once the swoop is in";
    App::SetScreenSize(1080, 1080);
    Frames(1);
    EXPECT_NEAR(camera->fieldOfView, 58.5f, 1e-4f);
    EXPECT_EQ(camera->lensShift, (Vector2{0, 0})) << "a square screen keeps the focus in the middle";
}

// Yaw 225° puts the camera ahead of the rider on its +x side, looking back at it.
TEST_F(RaceCamera, FrontViewOnTheGridLooksBackAtTheRiderFromAheadOnItsPlusXSide) {
    HumanNode().SetPosition({1, 0.5f, 40});
    Frames(1);
    GameCentral::ChangeGameState(GameState::Preparation);
    Frames(1);
    EXPECT_EQ(Angles(), (Vector3{20, 225, 0}));
    EXPECT_FLOAT_EQ(control->distance, 7);
    EXPECT_FLOAT_EQ(control->hight, 0);
    EXPECT_FALSE(control->useSlow);
    const Vector3 rider = HumanNode().Position();
    const Vector3 offset = Cam().Position() - rider;
    EXPECT_GT(offset.x, 0);
    EXPECT_GT(offset.z, 0);
    EXPECT_NEAR(offset.Length(), 7, 1e-4f);
    EXPECT_NEAR(offset.y, 7 * std::sin(20 * kDeg2Rad), 1e-4f);
    EXPECT_NEAR(Vector3::Dot(Cam().Forward(), (rider - Cam().Position()) / 7), 1, 1e-5f);
}

TEST_F(RaceCamera, StartSwoopApproachesTurnsHandsOverAndRetreats) {
    GameObject* racePanel = ScreenWithRacePanel();
    StartRace();
    // Approach: 3.5 units a second from 7 to below 2, about 1.43 s, rising to height 1.
    int frame = 0;
    while (control->nearFar && frame < 200) {
        Frames(1);
        ++frame;
        if (control->nearFar) EXPECT_NEAR(control->hight, (7 - control->distance) / 5, 1e-5f);
    }
    EXPECT_EQ(frame, 86); // 5 / 3.5 s at 60 frames a second, rounded up
    EXPECT_LT(control->distance, 2);
    EXPECT_NEAR(control->hight, 1, 0.02f);
    EXPECT_TRUE(control->settingDistance);

    // The damped turn to (30, 0, 0) runs beside the retreat; the controls pass
    // in the frame the turn comes within 0.5 of it, not before.
    Vector3 before = Angles();
    while (!control->useSlow && frame < 600) {
        EXPECT_FALSE(racePanel->ActiveSelf()) << "frame " << frame;
        before = Angles();
        Frames(1);
        ++frame;
        if (!control->useSlow) EXPECT_NEAR(control->hight, (7 - control->distance) / 5, 1e-5f);
    }
    ASSERT_TRUE(control->useSlow);
    EXPECT_GE(AngleGap(before, {30, 0, 0}), 0.5f);
    EXPECT_LT(AngleGap(Angles(), {30, 0, 0}), 0.5f);
    EXPECT_TRUE(racePanel->ActiveSelf());
    EXPECT_GT(frame, 86 + 30);  // the turn takes well over half a second
    EXPECT_LT(frame, 86 + 150); // and is done within the 2 s retreat

    // Retreat: 2.5 units a second back out to 7 (about 2 s after the approach), height back to 0.
    while (control->settingDistance && frame < 600) {
        Frames(1);
        ++frame;
    }
    EXPECT_NEAR(frame, 86 + 120, 2);
    EXPECT_FLOAT_EQ(control->distance, 7);
    EXPECT_FLOAT_EQ(control->hight, 0);
    EXPECT_EQ(Angles(), (Vector3{30, 0, 0}));
}

TEST_F(RaceCamera, HandOverWithoutARaceScreenOnlyStartsTheFollow) {
    StartRace();
    Run(3);
    EXPECT_TRUE(control->useSlow);
    EXPECT_EQ(Angles(), (Vector3{30, 0, 0}));
}

// A restart while the start turn runs must neither keep turning on the grid nor hand the controls over there.
TEST_F(RaceCamera, BackOnTheGridTheStartTurnStopsWithoutHandingOver) {
    GameObject* racePanel = ScreenWithRacePanel();
    StartRace();
    Frames(100); // approach done, turn under way
    ASSERT_FALSE(control->useSlow);
    GameCentral::ChangeGameState(GameState::Preparation);
    Run(3);
    EXPECT_EQ(Angles(), (Vector3{20, 225, 0}));
    EXPECT_FALSE(control->useSlow);
    EXPECT_FALSE(racePanel->ActiveSelf());
    EXPECT_FLOAT_EQ(control->distance, 7);
}

TEST_F(RaceCamera, FollowClosesATenthOfTheSidewaysGapPerSixtiethOfASecond) {
    StartRace();
    Run(3.6f); // swoop over, following from behind
    ASSERT_TRUE(control->useSlow);
    ASSERT_FALSE(control->settingDistance);
    HumanNode().SetPosition({2, 0, 30});
    float gap = 2 - Cam().Position().x;
    const float first = gap;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        const float now = 2 - Cam().Position().x;
        EXPECT_NEAR(now, 0.9f * gap, 1e-4f) << "frame " << i;
        gap = now;
        // Height and depth follow at once.
        const Vector3 back = Quaternion::Euler({30, 0, 0}) * Vector3{0, 0, -7};
        EXPECT_NEAR(Cam().Position().y, back.y, 1e-4f);
        EXPECT_NEAR(Cam().Position().z, 30 + back.z, 1e-4f);
    }
    EXPECT_NEAR(gap / first, 0.1216f, 0.001f); // about 12 % left after 20 frames
}

// Whatever the frame rate, a second of follow leaves 0.9^60 of the gap, and
// a rider sliding across at full steering speed stays as close behind.
TEST(CameraFollow, IsTheSameOverASecondAtAnyFrameRateAndKeepsASlidingRiderNear) {
    for (int rate : {20, 30, 60, 120}) {
        SCOPED_TRACE(std::to_string(rate) + " frames a second");
        const float dt = 1.0f / static_cast<float>(rate);
        double gap = 1, lag = 0, worst = 0;
        for (int i = 0; i < rate; ++i) gap *= 1 - CameraControl::FollowShare(dt);
        EXPECT_NEAR(gap, std::pow(0.9, 60), 1e-4);
        // Sliding 8 units a second (the riders' steering speed) for two seconds.
        for (int i = 0; i < 2 * rate; ++i) {
            lag += 8 * dt;
            lag -= lag * CameraControl::FollowShare(dt);
            worst = std::max(worst, lag);
        }
        EXPECT_LT(worst, 1.4) << "the old per-frame tenth lagged 3.6 units at 20 frames a second";
    }
    EXPECT_FLOAT_EQ(CameraControl::FollowShare(1.0f / 60), 0.1f);
    EXPECT_EQ(CameraControl::FollowShare(0), 0) << "a paused frame does not move the camera";
}

TEST_F(RaceCamera, FinishZoomsToThreeAndHalfFromWhereverTheDistanceStands) {
    struct Case {
        float start;
        int frames; // (start - 3) / 2 s at 60 frames a second, rounded up
    };
    const Case cases[] = {{7, 120}, {4, 30}, {3.5f, 15}};
    for (const Case& c : cases) {
        GameCentral::ChangeGameState(GameState::Preparation);
        Frames(1);
        control->distance = c.start;
        GameCentral::ChangeGameState(GameState::GameOver);
        int frame = 0;
        while (control->settingDistanceLookAt && frame < 400) {
            Frames(1);
            ++frame;
            if (control->settingDistanceLookAt)
                EXPECT_NEAR(control->hight, (7 - control->distance) * 0.125f, 1e-5f) << c.start;
        }
        EXPECT_NEAR(frame, c.frames, 1) << c.start;
        EXPECT_FLOAT_EQ(control->distance, 3) << c.start;
        EXPECT_FLOAT_EQ(control->hight, 0.5f) << c.start;
    }
    // The three-quarter view: behind the rider on its +x side.
    Run(2);
    EXPECT_LT(AngleGap(Angles(), {20, -45, 0}), 0.5f);
    const Vector3 offset = Cam().Position() - HumanNode().Position();
    EXPECT_GT(offset.x, 0);
    EXPECT_LT(offset.z, 0);
}

class RaceCameraBeforeTheRider : public RaceCamera {
protected:
    RaceCameraBeforeTheRider() { humanFirst = false; }
};

TEST_F(RaceCameraBeforeTheRider, WaitsForTheRiderAndFindsItWhenItComes) {
    Cam().SetPosition({5, 5, 5});
    Frames(3);
    EXPECT_EQ(Cam().Position(), (Vector3{5, 5, 5}));
    MakeHuman(10);
    Frames(1);
    EXPECT_NEAR(Cam().Position().z, 10 - 7 * std::cos(30 * kDeg2Rad), 1e-4f);
}

} // namespace
} // namespace race_test
