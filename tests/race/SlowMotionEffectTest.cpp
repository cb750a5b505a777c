#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "game/content/race/SpeedLinesContent.h"
#include "game/race/GameCentral.h"
#include "game/race/SlowMotionEffect.h"
#include "game/race/SpeedLinesSwitch.h"
#include "tests/race/RaceTestSupport.h"

namespace race_test {
namespace {

using game::GameCentral;
using game::GameState;
using game::SlowMotionEffect;

TEST(SlowMotionFlipBook, EachTenthOfTheClockShowsTheNextCell) {
    struct Case {
        float clock;
        Vector2 offset;
    };
    const Case cases[] = {
        {0, {0, 0}},     {0.05f, {0, 0}},     {0.1f, {0, 0}}, // a border shows the earlier cell
        {0.15f, {0.5f, 0}}, {0.25f, {0, 0.5f}}, {0.35f, {0.5f, 0.5f}}, {0.4f, {0.5f, 0.5f}},
    };
    for (const Case& c : cases) EXPECT_EQ(SlowMotionEffect::CellOffset(c.clock), c.offset) << c.clock;
}

class SlowMotionScene : public RaceScene {};

// At 0.035 s a frame the clock moves 0.07 (twice game time): cells A B C C D,
// then past 0.4 it starts over at 0.
TEST_F(SlowMotionScene, ClockRunsAtTwiceGameTimeAndWrapsPastPointFour) {
    auto material = std::make_shared<Material>();
    GameObject* overlay = GameObject::Create("SlowMotionEffect");
    auto* effect = overlay->AddComponent<SlowMotionEffect>();
    effect->m_Material = material;
    effect->timeClock = 0.3f; // reset when it first runs
    const Vector2 A{0, 0}, B{0.5f, 0}, C{0, 0.5f}, D{0.5f, 0.5f};
    const Vector2 expected[] = {A, B, C, C, D, A, A, B};
    const float clocks[] = {0.07f, 0.14f, 0.21f, 0.28f, 0.35f, 0, 0.07f, 0.14f};
    for (int i = 0; i < 8; ++i) {
        Frames(1, 0.035f);
        EXPECT_NEAR(effect->timeClock, clocks[i], 1e-5f) << "frame " << i + 1;
        EXPECT_EQ(material->mainTextureOffset, expected[i]) << "frame " << i + 1;
    }
}

class SpeedLines : public RaceScene {
protected:
    game::EnginePower* engine = nullptr;
    GameObject* cameraObject = nullptr;
    GameObject* overlay = nullptr;
    game::SpeedLinesSwitch* lines = nullptr;

    void SetUp() override {
        RaceScene::SetUp();
        App::SetScreenSize(1080, 1920);
        engine = MakeHuman(0);
        cameraObject = GameObject::Create("Main Camera");
        cameraObject->AddComponent<Camera>()->fieldOfView = 32.9f;
        overlay = game::AddSpeedLines(*cameraObject);
        lines = cameraObject->GetComponent<game::SpeedLinesSwitch>();
        GameCentral::ChangeGameState(GameState::Playing);
        engine->isRunning = true;
        engine->PowerEngineSpeed = 20;
        engine->CurrentSpeed = 20;
    }
    void TearDown() override {
        RaceScene::TearDown();
        App::Install(nullptr);
    }
};

TEST_F(SpeedLines, ShowWhileTheHumanIsBoostedPastTheFlameThresholdAndFadeOut) {
    Frames(3);
    EXPECT_FALSE(overlay->ActiveSelf()) << "cruising";
    engine->buffSpeed = 0.3f * 20; // a weak pick-up: 1.3 x cruise exactly is not past it
    Frames(3);
    EXPECT_FALSE(overlay->ActiveSelf());
    engine->buffSpeed = 0.5f * 20;
    Frames(1);
    ASSERT_TRUE(overlay->ActiveSelf());
    Run(0.3f);
    EXPECT_FLOAT_EQ(lines->opacity, 1);
    EXPECT_FLOAT_EQ(lines->m_Material->color.a, game::SpeedLinesSwitch::FullOpacity);
    // The flip-book runs while shown.
    const Vector2 before = lines->m_Material->mainTextureOffset;
    Frames(3);
    EXPECT_NE(lines->m_Material->mainTextureOffset, before);

    engine->buffSpeed = 0;
    Frames(6);
    EXPECT_TRUE(overlay->ActiveSelf()) << "fading";
    EXPECT_LT(lines->m_Material->color.a, game::SpeedLinesSwitch::FullOpacity);
    Run(0.2f);
    EXPECT_FALSE(overlay->ActiveSelf());
}

TEST_F(SpeedLines, StayHiddenOutsideTheRaceEvenAtSpeed) {
    engine->buffSpeed = 20;
    GameCentral::ChangeGameState(GameState::GameOver);
    Run(0.5f);
    EXPECT_FALSE(overlay->ActiveSelf());
}

TEST_F(SpeedLines, OverlayReachesEveryScreenEdge) {
    engine->buffSpeed = 20;
    Run(0.3f);
    ASSERT_TRUE(overlay->ActiveSelf());
    const Camera* camera = cameraObject->GetComponent<Camera>();
    const Transform& quad = overlay->GetTransform();
    const Vector3 corners[] = {{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    const Vector2 viewport[] = {{0, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 3; ++i) {
        const Vector3 v = camera->WorldToViewportPoint(quad.TransformPoint(corners[i]));
        EXPECT_NEAR(v.x, viewport[i].x, 1e-3f) << i;
        EXPECT_NEAR(v.y, viewport[i].y, 1e-3f) << i;
        EXPECT_GT(v.z, camera->nearClipPlane);
    }
}

} // namespace
} // namespace race_test
