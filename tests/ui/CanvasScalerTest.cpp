/*
 * Checks how a canvas scaler turns screen size and reference resolution into the canvas's scale
 * factor, and how that factor sizes the root rect and its children. Each test sets the scaler up,
 * runs a frame so that it is applied, then compares canvas units with screen pixels. The two are
 * tied by one rule: size in units x scale = pixels covered, whether the canvas fills the screen or
 * only a camera's band.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "tests/ui/UiTestSupport.h"

using namespace engine;
using ui_test::ExpectRect;

namespace {

struct ScaleCase {
    const char* name;
    Vector2 screen, reference;
    ScreenMatchMode mode;
    // Weight between the two ratios: 0 takes width alone, 1 takes height alone.
    float match;
    float scale;
};

// Each scale comes from the ratios screen / reference for width and height. For a 1920 x 1080
// screen and a 1080 x 1920 reference these are 1.78 and 0.5625. The tall phone has 1080 / 720 =
// 1.5 and 2340 / 1280 = 1.828, and halfway gives sqrt(1.5 x 1.828) = 1.656.
const ScaleCase kScaleCases[] = {
    {"portrait screen, portrait reference, height", {1080, 1920}, {1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, 1, 1},
    {"landscape screen, portrait reference, height", {1920, 1080}, {1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, 1, 0.5625f},
    {"portrait screen, 720p reference, height", {1080, 1920}, {720, 1280}, ScreenMatchMode::MatchWidthOrHeight, 1, 1.5f},
    {"landscape screen, 720p reference, height", {1920, 1080}, {720, 1280}, ScreenMatchMode::MatchWidthOrHeight, 1, 0.84375f},
    {"landscape screen, portrait reference, width", {1920, 1080}, {1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, 0, 1920.0f / 1080},
    // Halfway blends in log space: sqrt(16/9 x 9/16) = 1, not the arithmetic mean 1.17.
    {"landscape screen, portrait reference, halfway", {1920, 1080}, {1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1},
    {"halfway, 720p reference on a tall phone", {1080, 2340}, {720, 1280}, ScreenMatchMode::MatchWidthOrHeight, 0.5f,
     1.6559552f},
    {"expand takes the smaller ratio", {1920, 1080}, {1080, 1920}, ScreenMatchMode::Expand, 0, 0.5625f},
    {"shrink takes the larger ratio", {1920, 1080}, {1080, 1920}, ScreenMatchMode::Shrink, 0, 1920.0f / 1080},
    {"match above 1 is clamped", {1920, 1080}, {1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, 3, 0.5625f},
};

class CanvasScaling : public ui_test::UiScene {};

TEST_F(CanvasScaling, ScaleWithScreenSizeFollowsTheReferenceResolution) {
    for (const ScaleCase& c : kScaleCases) {
        App::SetScreenSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        Canvas* canvas = MakeCanvas("Canvas");
        auto* scaler = canvas->GetGameObject().AddComponent<CanvasScaler>();
        scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = c.reference;
        scaler->screenMatchMode = c.mode;
        scaler->matchWidthOrHeight = c.match;
        Frame();
        EXPECT_NEAR(canvas->scaleFactor, c.scale, 1e-4f) << c.name;
        // The root rect is the screen in canvas units, and still covers the screen.
        Rect root = canvas->GetRectTransform()->Rect();
        // At scale 0.5625 a 1920 x 1080 screen is 3413.3 x 1920 units. The tolerance is wider than
        // for the scale because dividing by the scale enlarges its rounding error.
        EXPECT_NEAR(root.width, c.screen.x / c.scale, 0.05f) << c.name;
        EXPECT_NEAR(root.height, c.screen.y / c.scale, 0.05f) << c.name;
        ExpectRect(canvas->GetRectTransform()->ScreenBounds(), {0, 0, c.screen.x, c.screen.y}, c.name, 0.05f);
        // Removing the canvas and running a frame keeps it from taking part in the next case,
        // which changes the screen size.
        Destroy(&canvas->GetGameObject());
        Frame();
    }
}

TEST_F(CanvasScaling, ConstantPixelSizeAndBadReferencesKeepAUsableScale) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* scaler = canvas->GetGameObject().AddComponent<CanvasScaler>();
    // No mode is chosen here, so the scaler's own factor is used as it stands: 1080 / 2 = 540 and
    // 1920 / 2 = 960.
    scaler->scaleFactor = 2;
    Frame();
    EXPECT_EQ(canvas->scaleFactor, 2);
    EXPECT_EQ(canvas->GetRectTransform()->Rect().Size(), (Vector2{540, 960}));

    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    // A width of 0 gives no usable ratio, so the scale must fall back to 1 and not become infinite
    // or stay at the earlier 2.
    scaler->referenceResolution = {0, 1280};
    LogCapture log;
    Frame();
    Frame();
    EXPECT_EQ(canvas->scaleFactor, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "reference resolution"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u); // once, not every frame
}

TEST_F(CanvasScaling, ACameraCanvasCoversTheCameraPixelRect) {
    GameObject* camObject = GameObject::Create("UICamera");
    auto* camera = camObject->AddComponent<Camera>();
    camera->rect = {0, 0.25f, 1, 0.5f}; // a letterboxed band: 1080 x 960 from y = 480
    Canvas* canvas = MakeCanvas("Canvas");
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    auto* scaler = canvas->GetGameObject().AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 1;
    RectTransform* bar = RectTransform::Create("TopBar", &canvas->GetTransform());
    // The anchors stretch the bar along the top edge, so a width delta of 0 means full width, and
    // the pivot at the top makes its 200 units hang down from there.
    bar->SetAnchors({0, 1}, {1, 1});
    bar->SetPivot({0.5f, 1});
    bar->SetSizeDelta({0, 200});
    Frame();
    // The scale follows the camera's band and not the screen: 960 / 1920 = 0.5, which makes the
    // root 1080 / 0.5 = 2160 units wide.
    EXPECT_NEAR(canvas->scaleFactor, 0.5f, 1e-6f);
    EXPECT_EQ(canvas->GetRectTransform()->Rect().Size(), (Vector2{2160, 1920}));
    ExpectRect(canvas->GetRectTransform()->ScreenBounds(), {0, 480, 1080, 960}, "canvas");
    // 200 units x 0.5 = 100 pixels, below the band's top at 480 + 960 = 1440, so the bar starts at
    // 1340.
    ExpectRect(bar->ScreenBounds(), {0, 1340, 1080, 100}, "top bar");

    // Without its camera the canvas falls back to covering the screen.
    Destroy(camObject);
    Frame();
    Frame();
    // Measured against the whole screen the scale is 1920 / 1920 = 1, so the bar is 200 pixels
    // high and starts at 1920 - 200 = 1720.
    ExpectRect(bar->ScreenBounds(), {0, 1720, 1080, 200}, "top bar without camera");
}

} // namespace
