// The race screen drawn through the real window path (SDL's offscreen driver)
// at 1080 x 1920 over a plain road: the grid, a racing frame and the results,
// saved as PNGs in the build folder and checked in their named regions.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "tests/race/RaceHudTestSupport.h"

using namespace race_test;
using game::GameCentral;

namespace {

// Used for the window and for App::SetScreenSize alike, so one UI pixel is one image pixel and a
// node's screen bounds can be used directly to pick pixels from a shot.
constexpr int kWidth = 1080, kHeight = 1920;

// Draws the HUD scene of RaceHudScene over a plain road and judges it by colour: a test sets up a
// race state, takes a shot, then counts matching pixels inside the bounds of a named node. The
// thresholds are minimum amounts, not exact images, so small changes in drawing do not fail them.
class RaceHudScreenshot : public RaceHudScene {
protected:
    // The window comes first, so a machine without a GL context skips before any scene is built.
    // GoogleTest still calls TearDown after a skip, so TearDown, the base class's included, has to
    // cope with a SetUp that stopped early.
    void SetUp() override {
        {
            LogCapture quiet;
            window = Window::Create({.title = "race hud", .width = kWidth, .height = kHeight, .resizable = false,
                                     .vsync = false, .hidden = true});
        }
        if (!window) GTEST_SKIP() << "no GL context";
        // A display may give a drawable of another size than was asked for, as high-density
        // screens do. The pixel counts below hold for this size alone.
        if (window->DrawableWidth() != kWidth || window->DrawableHeight() != kHeight)
            GTEST_SKIP() << "the window is " << window->DrawableWidth() << " x " << window->DrawableHeight();
        RaceHudScene::SetUp();
        App::SetScreenSize(kWidth, kHeight);
        render = std::make_shared<RenderSystem>(window);
        // The list is fetched from the UI system at each draw, not once here.
        render->SetUiDrawListProvider([this] { return &ui->DrawList(); });
        rt.AddSystem(render); // after the UI, so each frame draws this frame's list
        BuildRoad();
    }
    // The scene goes before the renderer that draws it. The window is still held by the fixture at
    // that point, and RenderSettings is reset because it is shared between tests.
    void TearDown() override {
        RaceHudScene::TearDown();
        render.reset();
        RenderSettings::Reset();
    }

    // A sky and a grey road under a camera behind the grid: a backdrop with no UI colours in it.
    void BuildRoad() {
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->GetTransform().SetPosition({0, 4, -8});
        cameraObject->GetTransform().SetLocalEulerAngles({18, 0, 0});
        auto* camera = cameraObject->AddComponent<Camera>();
        camera->clearFlags = CameraClear::SolidColor;
        // As written this sky is about (0.62, 0.83, 0.94). Its red is too low for Whiteish and
        // Orange, its blue too high for Green, and its sum of 2.4 far above the 0.8 limit for the
        // dark pills. Check a new backdrop colour against all of these.
        camera->backgroundColor = Color::Hex(0x9FD4F0);
        GameObject::Create("Sun")->AddComponent<Light>();
        GameObject::Find("Sun")->GetTransform().SetLocalEulerAngles({50, -30, 0});
        MeshBuilder road;
        road.AddBox({0, -0.5f, 60}, {10, 1, 140}, Color::White());
        auto* renderer = GameObject::Create("Road")->AddComponent<MeshRenderer>();
        renderer->mesh = road.BuildShared();
        renderer->material = Material::Create(Color::Hex(0x55585F));
    }

    // The frames let the state a test has just set reach the UI, and the extra draw right before
    // the read makes the pixels those of the latest list. A failed save is reported but does not
    // stop the pixel checks.
    Image Shoot(const std::string& file) {
        for (int i = 0; i < 2; ++i) Frames(1);
        render->DrawFrame();
        Image shot = render->ReadPixels();
        EXPECT_TRUE(shot.SavePng(std::string(MOTODRUM_TEST_BINARY_DIR) + "/" + file));
        return shot;
    }
    // A missing node is reported by its path and gives an empty rectangle, in which Count finds
    // nothing, so the test goes on to fail instead of crashing. The node must have a
    // RectTransform.
    Rect Bounds(const std::string& path) const {
        GameObject* node = Node(path);
        EXPECT_NE(node, nullptr) << path;
        return node ? node->GetComponent<RectTransform>()->ScreenBounds() : Rect{};
    }
    // Flips y, since image rows run down from the top: in a 1920-pixel image yUp 0 reads row 1919
    // and yUp 1919 reads row 0. A yUp of 1920 would give row -1, so callers stay below the height.
    static Color At(const Image& image, float x, float yUp) {
        return image.GetPixel(static_cast<int>(x), image.Height() - 1 - static_cast<int>(yUp));
    }
    // Pixels inside `area` (screen pixels, y up) that pass `keep`.
    template <class Pred> static int Count(const Image& shot, Rect area, Pred keep) {
        int n = 0;
        // Both ends are cut to whole pixels and the far one is left out: y 10.5 with height 20
        // covers rows 10 to 29.
        for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y)
            for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x)
                n += keep(At(shot, static_cast<float>(x), static_cast<float>(y)));
        return n;
    }
    static bool Whiteish(Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }
    // The blue limit keeps white out, and the green range keeps out pure red and pale yellow.
    static bool Orange(Color c) { return c.r > 0.85f && c.g > 0.35f && c.g < 0.85f && c.b < 0.35f; }
    // Green must lead both other channels by 0.2, so bright greys and white do not count.
    static bool Green(Color c) { return c.g > 0.55f && c.g > c.r + 0.2f && c.g > c.b + 0.2f; }

    // Declared before the renderer and so destroyed after it.
    std::shared_ptr<Window> window;
    std::shared_ptr<RenderSystem> render;
};

TEST_F(RaceHudScreenshot, TheGridShowsTheStartButtonAndThePlayersCounters) {
    Image shot = Shoot("race-hud-grid.png");
    ASSERT_EQ(shot.Width(), kWidth);

    Rect button = Bounds("UIPreparation/StartButton");
    EXPECT_GT(button.width, 550);
    EXPECT_GT(Count(shot, button, Orange), button.width * button.height * 0.4f) << "the button's colour fills it";
    EXPECT_GT(Count(shot, Bounds("UIPreparation/StartButton/Label"), Whiteish), 3000) << "its caption";

    // The top strip: the back button and the three counters drawn over the sky.
    Rect strip = Bounds("UIPlayerData");
    // Even the strip's lower edge must be above 1632 of 1920 pixels.
    EXPECT_GT(strip.y, kHeight * 0.85f);
    EXPECT_GT(Count(shot, strip, [](Color c) { return c.r + c.g + c.b < 0.8f; }), 20000) << "the counters' dark pills";
    EXPECT_GT(Count(shot, Bounds("UIPlayerData/BackButton"), Whiteish), 500) << "the arrow and rim";
    EXPECT_FALSE(Shown("UIPlaying"));
}

TEST_F(RaceHudScreenshot, ARacingFrameShowsSpeedProgressAndStandings) {
    hud->StartSpeedGame();
    hud->StartGameUI();
    PlaceRiders(2, 200); // third, halfway
    // Set directly, with no driving. The check on the digits shows that a number is drawn, not
    // which one.
    humanEngine->CurrentSpeed = 20;
    Image shot = Shoot("race-hud-racing.png");

    EXPECT_GT(Count(shot, Bounds("UIPlaying/Speedometer/TextSpeed"), Whiteish), 2500) << "the speed's digits";
    EXPECT_GT(Count(shot, Bounds("UIPlaying/Speedometer/Unit"), [](Color c) { return c.r > 0.9f && c.g > 0.6f && c.b < 0.5f; }), 200)
        << "km/h";

    // The bar is filled up to the rider's progress and empty beyond it; the pin sits at the fill's edge.
    Rect bar = Bounds("UIPlaying/ProgressBar");
    const float y = bar.y + bar.height / 2;
    // Sampled at 30% and 75% of the width, well away from the pin at 50%. The filled side may be
    // orange or any colour with green above 0.6.
    EXPECT_TRUE(Orange(At(shot, bar.x + bar.width * 0.3f, y)) || At(shot, bar.x + bar.width * 0.3f, y).g > 0.6f);
    Color beyond = At(shot, bar.x + bar.width * 0.75f, y);
    EXPECT_LT(beyond.r + beyond.g + beyond.b, 1.5f) << "the empty part is the dark track";
    Rect pin = Bounds("UIPlaying/ProgressBar/Marker");
    EXPECT_NEAR(pin.Center().x, bar.x + bar.width * 0.5f, 6);

    // The standings: six rows down the left edge, the human's in its orange, in third place.
    Rect column = Bounds("UIPlaying/UIRanking");
    EXPECT_LT(column.x, 40);
    // Row0 stays the human's row whatever the standing, and moves to the badge of its place.
    // Places count from 0 in PlaceRiders and from 1 in the badge names, so 2 there means Place3
    // here.
    Rect humanRow = Bounds("UIPlaying/UIRanking/Row0");
    EXPECT_NEAR(humanRow.Center().y, Bounds("UIPlaying/UIRanking/Place3").Center().y, 2) << "beside the third badge";
    EXPECT_GT(Count(shot, humanRow, Orange), humanRow.width * humanRow.height * 0.3f);
    EXPECT_GT(Count(shot, Bounds("UIPlaying/UIRanking/Row1/Name"), Whiteish), 150) << "a rider's name";
}

TEST_F(RaceHudScreenshot, TheResultsCardShowsHeaderRankRewardsAndButtons) {
    // Place 0 is first, hence the NO.1 below, and the rider is put 5 units past the finish.
    FinishRace(0, kFinishZ + 5);
    Image shot = Shoot("race-hud-results.png");

    Rect card = Bounds("UIGameOver/Card");
    // Taken 60 pixels in from the card's lower left corner, away from its edges.
    Color body = At(shot, card.x + 60, card.y + 60);
    EXPECT_GT(body.r, 0.9f) << "the cream card";
    EXPECT_GT(body.g, 0.8f);
    EXPECT_GT(Count(shot, Bounds("UIGameOver/Card/Win/Title"), Whiteish), 3000) << "胜利!";
    EXPECT_GT(Count(shot, Bounds("UIGameOver/Card/TextRank"), Orange), 3000) << "NO.1";
    EXPECT_GT(Count(shot, Bounds("UIGameOver/Card/GoldCell/Icon"), [](Color c) { return c.r > 0.85f && c.g > 0.55f && c.b < 0.4f; }), 2000);
    EXPECT_GT(Count(shot, Bounds("UIGameOver/Card/DiamondCell/Icon"), [](Color c) { return c.b > 0.7f && c.r < 0.6f; }), 1500);
    Rect video = Bounds("UIGameOver/Card/GameOverADButton");
    EXPECT_GT(Count(shot, video, Green), video.width * video.height * 0.35f);
    Rect cancel = Bounds("UIGameOver/GameOverButtonCancel");
    EXPECT_LT(cancel.width, video.width) << "the decline button is the smaller one";
    EXPECT_GT(Count(shot, cancel, Whiteish), 500);
    // Around the card the race is dimmed, not hidden.
    Color dimmed = At(shot, 20, kHeight * 0.35f);
    // The point is 20 pixels from the left edge and 672 up. The upper limit rules out the undimmed
    // sky, whose sum is about 2.4, and the lower one a backdrop that is plain black.
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 1.6f);
    EXPECT_GT(dimmed.r + dimmed.g + dimmed.b, 0.1f);
}

} // namespace
