/*
 * Checks how FitScreen places and scales interface elements and world sprites, and how it sets up
 * the cameras and the canvas scaler. A test builds its objects first and then calls Fit, which
 * adds the component inside an awake batch, so the settings are in place when the one-time fit
 * runs. The result is read straight back from the transform, camera or scaler.
 * FitScreen::GlobalScreenScaleY, the G of the position cases, is static state that the fit both
 * reads and clamps. Tagged cameras have to exist before Fit is called.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/toolkit/FitScreen.h"
#include "tests/toolkit/ToolkitTestSupport.h"

using namespace engine;
using game::FitScreen;

namespace {

// A landscape 1920 x 1080 screen: the interface is 640 units high and 1137.78 wide.
class FitScreenFit : public toolkit_test::ToolkitScene {
protected:
    void SetUp() override {
        ToolkitScene::SetUp();
        // The expected positions and scales are worked out from this size, so it has to be set
        // before a test adds a FitScreen.
        App::SetScreenSize(1920, 1080);
    }

    // Adds a FitScreen set up by `set` before it fits, as a template would.
    static FitScreen* Fit(GameObject& o, const std::function<void(FitScreen&)>& set) {
        // The batch has to be open before AddComponent, because it holds the fit back until it
        // goes out of scope at the return. Without it the component would fit with its default
        // settings, before `set` had run.
        Runtime::AwakeBatch batch;
        auto* fit = o.AddComponent<FitScreen>();
        set(*fit);
        return fit;
    }
    static UiImage* ImageElement(const std::string& name, int spriteWidth = 0, int spriteHeight = 0) {
        RectTransform* rect = RectTransform::Create(name);
        auto* image = rect->GetGameObject().AddComponent<UiImage>();
        // With the default width of 0 the image is left without a sprite, the state that
        // AnImageWithoutASpriteKeepsItsScale needs.
        if (spriteWidth > 0) image->sprite = Texture::Create(Image(spriteWidth, spriteHeight));
        return image;
    }
    // Call this before Fit. The orthographic size is left unset here because the fit is expected
    // to set it, to 1080 * 0.005 = 5.4.
    static Camera* MainCamera() {
        GameObject* o = GameObject::Create("Main Camera");
        o->SetTag("MainCamera");
        o->GetTransform().SetLocalPosition({0, 0, -10});
        auto* camera = o->AddComponent<Camera>();
        camera->orthographic = true;
        return camera;
    }
};

TEST_F(FitScreenFit, PlacesAnInterfaceElementAgainstAnEdgeOrTheCentre) {
    using PX = FitScreen::PositionX;
    using PY = FitScreen::PositionY;
    struct Case {
        const char* name;
        float G;
        PX px;
        // True makes the custom offset a share of the screen; false makes it interface units,
        // which are multiplied by G, so -10 at G 0.5 moves the element by -5.
        bool xShare;
        float customX;
        PY py;
        bool yShare;
        float customY;
        Vector2 expected;
    };
    const float halfW = 640.0f * 1920 / 1080 / 2; // 568.89
    // A share of -0.1 from the right edge gives 568.89 - 113.78 = 455.11. With G 0.5 the top edge
    // lies at 320 * 0.5 = 160, and a share of -0.25 takes a quarter of the letterboxed height of
    // 320 off, leaving 80.
    const Case cases[] = {
        {"right, a tenth in", 1, PX::Right, true, -0.1f, PY::None, true, 0, {455.11f, 7}},
        {"left, a tenth in", 1, PX::Left, true, 0.1f, PY::None, true, 0, {-455.11f, 7}},
        {"centre plus units", 1, PX::Center, false, 30, PY::Center, false, -20, {30, -20}},
        {"top edge", 1, PX::None, true, 0, PY::Top, true, 0, {5, 320}},
        {"bottom, units scaled by G", 0.5f, PX::Right, false, -10, PY::Bottom, false, -10, {halfW - 5, -160 - 5}},
        {"top, a share of the letterboxed height", 0.5f, PX::None, true, 0, PY::Top, true, -0.25f, {5, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The value is static and carries over from one case to the next, so each case writes its
        // own before fitting.
        FitScreen::GlobalScreenScaleY = c.G;
        UiImage* image = ImageElement(c.name);
        // An axis set to None has to keep its value from here, 5 for x or 7 for y, and z stays 3
        // in each case.
        image->GetTransform().SetLocalPosition({5, 7, 3});
        Fit(image->GetGameObject(), [&](FitScreen& f) {
            f.positionX = c.px;
            f.positionXScale = c.xShare;
            f.customPositionX = c.customX;
            f.positionY = c.py;
            f.positionYScale = c.yShare;
            f.customPositionY = c.customY;
        });
        const Vector3 p = image->GetTransform().LocalPosition();
        EXPECT_NEAR(p.x, c.expected.x, 0.01);
        EXPECT_NEAR(p.y, c.expected.y, 0.01);
        EXPECT_EQ(p.z, 3);
    }
}

TEST_F(FitScreenFit, SizesToAShareOfTheScreen) {
    using S = FitScreen::Scale;
    struct Case {
        const char* name;
        // The size that the scale is worked out from has a different source per case: the sprite's
        // pixels for an image, sizePixels or the texture for a SpriteRenderer, the rectangle for a
        // text.
        std::function<GameObject*()> make;
        S sx;
        float shareX;
        S sy;
        float shareY;
        Vector3 startScale;
        Vector3 expected;
    };
    // The scale is share * screen / own size. Interface elements measure against 1137.78 x 640
    // units, so 1137.78 / 512 = 2.2222; sprites measure against 1920 x 1080 pixels, so 0.5 * 1080
    // / 270 = 2. Auto takes its magnitude from the other axis, and a negative start scale keeps
    // its sign.
    const Case cases[] = {
        {"image as wide as the screen", [] { return &ImageElement("a", 512, 64)->GetGameObject(); }, S::Screen, 1,
         S::None, 1, {1, 3, 1}, {1137.78f / 512, 3, 1}},
        {"image, height follows the width", [] { return &ImageElement("b", 512, 64)->GetGameObject(); }, S::Screen, 1,
         S::Auto, 1, {1, 3, 1}, {2.2222f, 2.2222f, 1}},
        {"mirrored image stays mirrored", [] { return &ImageElement("c", 512, 64)->GetGameObject(); }, S::Screen, 1,
         S::Auto, 1, {-1, 1, 1}, {-2.2222f, 2.2222f, 1}},
        {"sprite as high as the screen, width follows",
         [] {
             GameObject* o = GameObject::Create("d");
             o->AddComponent<SpriteRenderer>()->sizePixels = {300, 1080};
             return o;
         },
         S::Auto, 1, S::Screen, 1, {2, 2, 2}, {1, 1, 2}},
        {"sprite at half the height from its texture",
         [] {
             GameObject* o = GameObject::Create("e");
             o->AddComponent<SpriteRenderer>()->texture = Texture::Create(Image(10, 270));
             return o;
         },
         S::None, 1, S::Screen, 0.5f, {4, 1, 1}, {4, 2, 1}},
        {"text by its rectangle",
         [] {
             RectTransform* rect = RectTransform::Create("f");
             rect->SetSizeDelta({200, 50});
             rect->GetGameObject().AddComponent<Text>();
             return &rect->GetGameObject();
         },
         S::Screen, 0.5f, S::Screen, 0.5f, {1, 1, 1}, {0.5f * 1137.78f / 200, 0.5f * 640 / 50, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = c.make();
        // Has to come before Fit, since None keeps this scale and the sign is taken from it. The
        // magnitude is replaced, not multiplied: the sprite that is 1080 pixels high goes from 2
        // to 1.
        o->GetTransform().SetLocalScale(c.startScale);
        Fit(*o, [&](FitScreen& f) {
            f.scaleX = c.sx;
            f.customScaleX = c.shareX;
            f.scaleY = c.sy;
            f.customScaleY = c.shareY;
        });
        const Vector3 s = o->GetTransform().LocalScale();
        EXPECT_NEAR(s.x, c.expected.x, 1e-3);
        EXPECT_NEAR(s.y, c.expected.y, 1e-3);
        EXPECT_EQ(s.z, c.expected.z);
    }
}

TEST_F(FitScreenFit, LetterboxesTheMainCameraWithinHalfToAllOfTheHeight) {
    struct Case {
        float asked, kept;
    };
    // A value outside 0.5 to 1 is clamped and written back to the static. For 0.3 that gives 0.5,
    // so the view starts at (1 - 0.5) / 2 = 0.25; for 0.8 the bars above and below are 0.1 each.
    for (const Case& c : {Case{0.3f, 0.5f}, Case{0.8f, 0.8f}, Case{1.4f, 1}}) {
        SCOPED_TRACE(c.asked);
        Camera* camera = MainCamera();
        FitScreen::GlobalScreenScaleY = c.asked;
        // A bare object with default settings is enough, as the camera setup does not depend on
        // having something to place or scale.
        Fit(*GameObject::Create("Anything"), [](FitScreen&) {});
        EXPECT_EQ(FitScreen::GlobalScreenScaleY, c.kept);
        EXPECT_FLOAT_EQ(camera->orthographicSize, 1080 * 0.005f);
        EXPECT_FLOAT_EQ(camera->rect.x, 0);
        EXPECT_FLOAT_EQ(camera->rect.y, (1 - c.kept) / 2);
        EXPECT_FLOAT_EQ(camera->rect.width, 1);
        EXPECT_FLOAT_EQ(camera->rect.height, c.kept);
        // The frame lets the destruction finish, so the next case's camera is the only one with
        // the tag.
        Destroy(&camera->GetGameObject());
        Frame();
    }
}

TEST_F(FitScreenFit, SetsUpTheInterfaceCameraAndTheNearestCanvasScaler) {
    GameObject* uiCam = GameObject::Create("UICamera");
    uiCam->SetTag("UICamera");
    auto* camera = uiCam->AddComponent<Camera>();

    struct Case {
        const char* name;
        bool hasScaler;
    };
    for (const Case& c : {Case{"without a scaler", false}, Case{"with a scaler", true}}) {
        SCOPED_TRACE(c.name);
        GameObject* root = GameObject::Create(c.name);
        auto* canvas = root->AddComponent<Canvas>();
        // 0.2 is a value the fit has to overwrite with 1, which shows that an existing scaler is
        // reconfigured too.
        if (c.hasScaler) root->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0.2f;
        RectTransform* panel = RectTransform::Create("Panel", &root->GetTransform());
        // The button sits two levels below the canvas, so the fit has to climb the parents to
        // reach it.
        RectTransform* button = RectTransform::Create("Button", &panel->GetTransform());
        Fit(button->GetGameObject(), [](FitScreen&) {});
        EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceCamera);
        // A missing scaler is added and an existing one reused, so the count is one either way.
        // The assertion also guards the pointer used below.
        ASSERT_EQ(root->GetComponents<CanvasScaler>().size(), 1u);
        auto* scaler = root->GetComponent<CanvasScaler>();
        EXPECT_EQ(scaler->uiScaleMode, ScaleMode::ScaleWithScreenSize);
        // With the height matched fully, 1080 pixels stand for 640 units, a factor of 1.6875. The
        // width is then 1920 / 1.6875 = 1137.78 units, not 1280.
        EXPECT_EQ(scaler->referenceResolution, (Vector2{1280, 640}));
        EXPECT_EQ(scaler->screenMatchMode, ScreenMatchMode::MatchWidthOrHeight);
        EXPECT_EQ(scaler->matchWidthOrHeight, 1);
    }
    EXPECT_EQ(camera->clearFlags, CameraClear::DepthOnly);
    EXPECT_TRUE(camera->orthographic);
    EXPECT_EQ(camera->nearClipPlane, -11);
    EXPECT_EQ(camera->farClipPlane, 11);
}

TEST_F(FitScreenFit, PlacesAWorldSpriteByTheMainCamerasView) {
    MainCamera();
    GameObject* o = GameObject::Create("Sprite");
    o->AddComponent<SpriteRenderer>()->sizePixels = {100, 100};
    // The camera gets its size of 5.4 during this same fit, before the sprite is placed by it. In
    // x the offset is a share by default, giving 9.6 - 4.8 = 4.8; in y it is world units, giving
    // 5.4 - 1 = 4.4.
    FitScreen* fit = Fit(*o, [](FitScreen& f) {
        f.positionX = FitScreen::PositionX::Right;
        f.customPositionX = -0.25f;
        f.positionY = FitScreen::PositionY::Top;
        f.positionYScale = false;
        f.customPositionY = -1;
    });
    // Orthographic size 5.4 over a 16:9 view: 19.2 x 10.8 world units.
    EXPECT_NEAR(o->GetTransform().LocalPosition().x, 9.6f - 19.2f * 0.25f, 1e-4);
    EXPECT_NEAR(o->GetTransform().LocalPosition().y, 5.4f - 1, 1e-4);
    EXPECT_EQ(fit->ScreenSize(), (Vector2{1920, 1080})) << "sprites are sized in pixels";
}

TEST_F(FitScreenFit, FitsOnceWhenCreatedNotWhenReEnabled) {
    UiImage* image = ImageElement("Badge");
    FitScreen* fit = Fit(image->GetGameObject(), [](FitScreen& f) { f.positionX = FitScreen::PositionX::Left; });
    EXPECT_NEAR(image->GetTransform().LocalPosition().x, -568.89f, 0.01);
    // Had re-enabling or the later frames fitted again, x would be back at -568.89. Refresh is the
    // explicit way to repeat the fit.
    image->GetTransform().SetLocalPosition({1, 2, 0});
    fit->SetEnabled(false);
    fit->SetEnabled(true);
    Frames(3);
    EXPECT_EQ(image->GetTransform().LocalPosition().x, 1);
    fit->Refresh();
    EXPECT_NEAR(image->GetTransform().LocalPosition().x, -568.89f, 0.01);
}

TEST_F(FitScreenFit, AnImageWithoutASpriteKeepsItsScale) {
    UiImage* image = ImageElement("Blank");
    image->GetTransform().SetLocalScale({3, 3, 3});
    // The capture has to be live before Fit, because the warning is raised while fitting.
    LogCapture log;
    Fit(image->GetGameObject(), [](FitScreen& f) { f.scaleX = FitScreen::Scale::Screen; });
    EXPECT_EQ(image->GetTransform().LocalScale(), (Vector3{3, 3, 3})) << "not an infinite scale";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Blank"));
}

} // namespace
