/*
 * Checks the flip book that steps a material's texture offset through a 2 x 2 sheet, and the
 * speed-line overlay that uses it. The clock tests drive the effect alone, without a camera or a
 * race. The SpeedLines fixture joins a camera, a human engine and the overlay; its tests set
 * buffSpeed or the game state, step frames and read the overlay's state. The mesh test instead
 * compares the overlay's uvs with the alpha of the texture.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>
#include <vector>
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
    // Cells advance along x first, then y: 0.25 lies in the third tenth, so x returns to 0 and y
    // steps to 0.5. The fourth cell holds up to and including 0.4.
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
    // Steps of 0.035 x 2. The sixth would reach 0.42, which is past 0.4, so the clock reads 0 and
    // not the 0.02 left over; the seventh counts on from there.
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
        // The switch sits on the camera's object and not on the overlay, so hiding the overlay
        // does not deactivate it as well.
        lines = cameraObject->GetComponent<game::SpeedLinesSwitch>();
        GameCentral::ChangeGameState(GameState::Playing);
        engine->isRunning = true;
        // Current speed equals the engine's own speed, so the human starts at 1.0 x cruise and
        // buffSpeed comes on top: 6 makes 1.3 x, 10 makes 1.5 x, 20 makes 2 x.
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
    // Six frames must end inside the fade, with the overlay fainter but still active; the 0.2 s
    // after that must finish it.
    Frames(6);
    EXPECT_TRUE(overlay->ActiveSelf()) << "fading";
    EXPECT_LT(lines->m_Material->color.a, game::SpeedLinesSwitch::FullOpacity);
    Run(0.2f);
    EXPECT_FALSE(overlay->ActiveSelf());
}

TEST_F(SpeedLines, StayHiddenOutsideTheRaceEvenAtSpeed) {
    // Twice cruise is well past the threshold, so it is the game state that keeps the overlay
    // hidden here.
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
        // A quad nearer than the near plane would be clipped, however well its corners fit the
        // screen.
        EXPECT_GT(v.z, camera->nearClipPlane);
    }
}

// The overlay leaves out the middle every cell keeps clear: no painted texel falls
// in the hole, and hole plus ring make the whole square.
TEST_F(SpeedLines, OverlayMeshSkipsOnlyTheClearMiddleOfTheTexture) {
    const auto* renderer = overlay->GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->mesh);
    const Mesh& mesh = *renderer->mesh;
    const auto& uv = mesh.Uvs();
    const auto& idx = mesh.Indices();
    auto cross = [](Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    float ringArea = 0;
    // Absolute areas make the winding of a triangle irrelevant. Overlapping triangles would count
    // twice and push the sum below past 1.
    for (size_t t = 0; t + 2 < idx.size(); t += 3) ringArea += std::fabs(cross(uv[idx[t]], uv[idx[t + 1]], uv[idx[t + 2]])) / 2;
    // The hole: the uvs no triangle's outer side reaches, i.e. the inner polygon.
    std::vector<Vector2> hole;
    // Vertices on the square's border are dropped and the rest are read as the hole's outline, so
    // the mesh has to list its inner vertices in order around the hole.
    for (size_t i = 0; i < uv.size(); ++i)
        if (uv[i].x > 0.01f && uv[i].x < 0.99f && uv[i].y > 0.01f && uv[i].y < 0.99f) hole.push_back(uv[i]);
    ASSERT_GE(hole.size(), 8u);
    float holeArea = 0;
    // A fan of triangles around the centre, closed by the modulo. The sum stays signed because
    // inHole needs to know which way the outline runs.
    for (size_t i = 0; i < hole.size(); ++i) holeArea += cross({0.5f, 0.5f}, hole[i], hole[(i + 1) % hole.size()]) / 2;
    EXPECT_NEAR(ringArea + std::fabs(holeArea), 1.0f, 1e-4f);
    EXPECT_GT(std::fabs(holeArea), 0.25f) << "the hole should spare a good part of the screen";

    auto inHole = [&](Vector2 p) {
        // A point is inside when it lies on the same side of each edge, which requires a convex
        // outline. Multiplying by holeArea allows either direction; a point exactly on an edge
        // gives 0 and counts as inside.
        for (size_t i = 0; i < hole.size(); ++i)
            if (cross(hole[i], hole[(i + 1) % hole.size()], p) * holeArea < 0) return false;
        return true;
    };
    // Every cell of the 2 x 2 flip book, seen through the quad's uv (a quarter each).
    const Image& pixels = game::SpeedLinesTexture()->Pixels();
    const int cw = pixels.Width() / 2, ch = pixels.Height() / 2;
    int checked = 0;
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0; x < pixels.Width(); ++x) {
            // The texel's centre as a 0..1 position in its own cell: with cells 4 texels wide, x =
            // 5 gives (1 + 0.5) / 4 = 0.375.
            const Vector2 p{((x % cw) + 0.5f) / cw, ((y % ch) + 0.5f) / ch};
            if (!inHole(p)) continue;
            ++checked;
            ASSERT_EQ(pixels.GetPixel(x, y).a, 0.0f) << "painted texel " << x << "," << y << " inside the hole";
        }
    // With no texel inside the hole the loop would pass without having compared anything.
    EXPECT_GT(checked, 0);
}

} // namespace
} // namespace race_test
