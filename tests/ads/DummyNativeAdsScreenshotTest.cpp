// The simulated ad drawn through the real window path (SDL's offscreen driver)
// on a 1080 x 1920 screen over a bright game screen, saved as a PNG in the build
// folder and checked in its named regions.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/App.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdsEvents.h"
#include "game/ads/DummyNativeAds.h"
#include "game/ads/DummyNativeAdsBehaviour.h"

namespace {

using namespace engine;
using Plume::Mob::Internal::Ads::AdSlots;
using Plume::Mob::Internal::Ads::AdsEvents;
using Plume::Mob::Internal::Ads::BannerAdPosition;
using Plume::Mob::Internal::Ads::DummyNativeAds;
using Plume::Mob::Internal::Ads::DummyNativeAdsBehaviour;

// The window, the UI screen size and the sample points below all rest on this size, so changing it
// moves the box and makes fixed points such as (40, 400) worth checking again.
constexpr int kWidth = 1080, kHeight = 1920;

// Owns a runtime with input, UI and rendering over a white backdrop. A test shows its ads, calls
// Shoot() once and then compares pixels at places taken from the live layout through Bounds().
class DummyNativeAdsScreenshot : public ::testing::Test {
protected:
    Runtime rt;
    std::shared_ptr<InputSystem> input = std::make_shared<InputSystem>();
    std::shared_ptr<UiSystem> ui = std::make_shared<UiSystem>();
    std::shared_ptr<Window> window;
    std::shared_ptr<RenderSystem> render;

    // A skip here leaves out the test body, but gtest still runs TearDown, which therefore has to
    // cope with `render` being null.
    void SetUp() override {
        {
            // The capture lives just for this block, so it covers messages from window creation
            // and nothing later.
            LogCapture quiet;
            window = Window::Create({.title = "ads", .width = kWidth, .height = kHeight, .resizable = false,
                                     .vsync = false, .hidden = true});
        }
        if (!window) GTEST_SKIP() << "no GL context";
        // Samples are taken at absolute pixels, so a drawable of another size, as with display
        // scaling, skips the test instead of failing every colour check.
        if (window->DrawableWidth() != kWidth || window->DrawableHeight() != kHeight)
            GTEST_SKIP() << "the window is " << window->DrawableWidth() << " x " << window->DrawableHeight();
        App::SetScreenSize(kWidth, kHeight);
        render = std::make_shared<RenderSystem>(window);
        // The lambda reads `ui` through `this` on each call, so the fixture and its UiSystem have
        // to outlive any drawing. `ui` is declared before `render` and is thus released after it.
        render->SetUiDrawListProvider([this] { return &ui->DrawList(); });
        rt.AddSystem(input);
        rt.AddSystem(ui);
        rt.AddSystem(render);
        // A white game screen on a high sorting order of its own: the ad still covers it.
        GameObject* screen = GameObject::Create("GameCanvas");
        screen->AddComponent<Canvas>()->sortingOrder = 500;
        RectTransform* full = RectTransform::Create("Backdrop", &screen->GetTransform());
        // Anchors at opposite corners with a zero size delta stretch the backdrop over the whole
        // canvas.
        full->SetAnchors({0, 0}, {1, 1});
        full->SetSizeDelta({0, 0});
        full->GetGameObject().AddComponent<UiImage>()->color = Color::White();
    }
    void TearDown() override {
        AdsEvents::ClearAll();
        rt.DestroyAll();
        DummyNativeAds::ResetForTests();
        render.reset();
        RenderSettings::Reset();
    }

    // Steps three frames so that newly shown ads pass through the systems, then draws once more
    // and reads that picture back. A failed save is recorded but the image is still returned, so
    // the colour checks go on.
    Image Shoot(const std::string& file) {
        for (int i = 0; i < 3; ++i) rt.Frame(1.0f / 60);
        render->DrawFrame();
        Image shot = render->ReadPixels();
        EXPECT_TRUE(shot.SavePng(std::string(MOTODRUM_TEST_BINARY_DIR) + "/" + file));
        return shot;
    }
    // Layout measures y upwards from the bottom while image rows count down from the top. On this
    // screen yUp 400 reads row 1920 - 1 - 400 = 1519.
    static Color At(const Image& image, float x, float yUp) {
        return image.GetPixel(static_cast<int>(x), image.Height() - 1 - static_cast<int>(yUp));
    }
    // `path` is relative to the ad host object, which must exist, so show an ad first. An unknown
    // path records a failure and gives an empty rectangle.
    static Rect Bounds(const std::string& path) {
        Transform* t = GameObject::Find(DummyNativeAdsBehaviour::OBJECT_NAME)->GetTransform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->GetGameObject().GetComponent<RectTransform>()->ScreenBounds() : Rect{};
    }
    // Compares red, green and blue and ignores alpha. The default tolerance of 0.02 is about five
    // steps of an 8-bit channel.
    static ::testing::AssertionResult Near(Color a, Color b, float tolerance = 0.02f) {
        if (std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "(" << a.r << ", " << a.g << ", " << a.b << ") vs (" << b.r << ", "
                                             << b.g << ", " << b.b << ")";
    }
    // Pixels brighter than `level` in every channel inside the rectangle.
    static int BrightPixels(const Image& shot, const Rect& area, float level) {
        int count = 0;
        // Both edges are truncated and the end is left out: y 100.5 with height 10 scans rows 100
        // to 109.
        for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y)
            for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) {
                Color c = At(shot, static_cast<float>(x), static_cast<float>(y));
                count += c.r > level && c.g > level && c.b > level;
            }
        return count;
    }
};

TEST_F(DummyNativeAdsScreenshot, RewardedPopUpAndTopBannerOverTheGame) {
    auto ads = std::make_shared<DummyNativeAds>();
    AdSlots slots;
    slots.BannerAdId = "banner";
    ads->Init(slots);
    ads->ShowRewardedVideoAd("rv0");
    ads->DisplayBannerAd("banner", BannerAdPosition::Top);
    Image shot = Shoot("dummy-ads.png");
    ASSERT_EQ(shot.Width(), kWidth);

    const Color dimmed{0.25f, 0.25f, 0.25f, 1}; // white under black at 0.75
    // Differs from `dimmed` by 0.05 per channel, more than the 0.02 tolerance, so a sample cannot
    // pass as both box and dimmer.
    const Color grey{0.2f, 0.2f, 0.2f, 1};
    EXPECT_TRUE(Near(At(shot, 40, 400), dimmed)) << "the dimmer covers the game";

    Rect box = Bounds("PopupAd/Box");
    EXPECT_TRUE(Near(At(shot, box.x + 60, box.y + box.height - 40), grey)) << "box body";
    // Rounded: the very corner shows the dimmer, not the box.
    EXPECT_TRUE(Near(At(shot, box.x + 2, box.y + 2), dimmed)) << "box corner";

    // Green and red buttons over the grey box, each with a light label.
    Rect success = Bounds("PopupAd/Box/SuccessButton");
    Rect failure = Bounds("PopupAd/Box/FailureButton");
    // Taken 20 pixels in from the left edge at mid height, to hit the button's fill and not its
    // centred label.
    Color green = At(shot, success.x + 20, success.Center().y);
    Color red = At(shot, failure.x + 20, failure.Center().y);
    EXPECT_TRUE(Near(green, {0.04f, 0.714f, 0.394f, 1}, 0.03f)) << "success button";
    EXPECT_TRUE(Near(red, {0.84f, 0.228f, 0.228f, 1}, 0.03f)) << "failure button";
    // Neither fill has a channel above 0.9 (the highest is red's 0.84), so the pixels counted come
    // from the label.
    EXPECT_GT(BrightPixels(shot, success, 0.9f), 300);
    EXPECT_GT(BrightPixels(shot, failure, 0.9f), 300);
    EXPECT_GT(BrightPixels(shot, Bounds("PopupAd/Box/Message"), 0.85f), 2000);

    // The banner: a grey bar against the top edge with its light caption.
    Rect banner = Bounds("BannerAd");
    // With y pointing up, y + height is the bar's top edge.
    EXPECT_NEAR(banner.y + banner.height, kHeight, 0.5f);
    EXPECT_TRUE(Near(At(shot, banner.x + 10, banner.y + 10), grey)) << "banner bar";
    EXPECT_GT(BrightPixels(shot, banner, 0.85f), 800);
}

} // namespace
