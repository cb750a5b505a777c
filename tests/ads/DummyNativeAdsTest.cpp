/*
 * Exercises the simulated ads by loading and showing them, stepping frames by hand and tapping the
 * buttons of the pop-up. EventLog subscribes to the global ad events and turns each into a text
 * line, so a test can compare content, order and count in one go. The fixture sets up a runtime
 * without a window, initialises the ads and starts the log last; its helpers advance time, look
 * nodes up by path and inject touches. A second fixture puts the PlumeAds facade on top and checks
 * its callbacks instead of the raw events. Events, time scale and random numbers are shared global
 * state, so they are reset or seeded around the tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdsEvents.h"
#include "game/ads/DummyNativeAds.h"
#include "game/ads/DummyNativeAdsBehaviour.h"
#include "game/ads/NativeAdsFactory.h"
#include "game/ads/PlumeAds.h"

namespace {

using namespace engine;
using Plume::Mob::Internal::Ads::AdSlots;
using Plume::Mob::Internal::Ads::AdsEvents;
using Plume::Mob::Internal::Ads::BannerAdPosition;
using Plume::Mob::Internal::Ads::DummyNativeAds;
using Plume::Mob::Internal::Ads::DummyNativeAdsBehaviour;
using Plume::Mob::Internal::Ads::ProviderType;
using PopupAd = DummyNativeAds::PopupAd;

// A seed whose first draw makes RandomSuccess() answer `success`.
std::uint64_t SeedFor(bool success) {
    // Tries 1, 2, 3 and so on until the first draw gives the wanted answer. That draw is used up
    // by the trial, so the caller must seed again with the returned value to get it back.
    for (std::uint64_t seed = 1;; ++seed) {
        Random::Seed(seed);
        if (DummyNativeAds::RandomSuccess() == success) return seed;
    }
}

// Every ad event, written down as "Event:args" in the order raised.
class EventLog {
public:
    // The handlers hold `this`, so the log must stay at one address and live as long as the
    // subscriptions do.
    EventLog() {
        Id("RewardedVideoLoaded", AdsEvents::OnRewardedVideoLoadedEvent);
        Id("RewardedVideoGotReward", AdsEvents::OnRewardedVideoGotRewardEvent);
        Id("RewardedVideoClosed", AdsEvents::OnRewardedVideoClosedEvent);
        IdError("RewardedVideoFailedToLoad", AdsEvents::OnRewardedVideoFailedToLoadEvent);
        IdError("RewardedVideoFailedToPlay", AdsEvents::OnRewardedVideoFailedToPlayEvent);
        Id("InterstitialLoaded", AdsEvents::OnInterstitialLoadedEvent);
        Id("InterstitialShown", AdsEvents::OnInterstitialShownEvent);
        Id("InterstitialClosed", AdsEvents::OnInterstitialClosedEvent);
        IdError("InterstitialFailed", AdsEvents::OnInterstitialFailedEvent);
        Id("FullscreenVideoLoaded", AdsEvents::OnFullscreenVideoLoadedEvent);
        Id("FullscreenVideoClosed", AdsEvents::OnFullscreenVideoClosedEvent);
        IdError("FullscreenVideoFailedToLoad", AdsEvents::OnFullscreenVideoFailedToLoadEvent);
        IdError("FullscreenVideoFailedToPlay", AdsEvents::OnFullscreenVideoFailedToPlayEvent);
        Id("BannerShown", AdsEvents::OnBannerShownEvent);
        // Splash events carry no ad id, so success is logged as a bare name and failure with just
        // its error.
        AdsEvents::OnSplashCompletedEvent.Add([this] { lines.push_back("SplashCompleted"); });
        AdsEvents::OnSplashFailedEvent.Add([this](const std::string& e) { lines.push_back("SplashFailed:" + e); });
    }
    // Drops every listener, including those a test added itself, so none is left pointing at this
    // log or at the fixture.
    ~EventLog() { AdsEvents::ClearAll(); }

    // Public so that a test looping over cases can clear it between them.
    std::vector<std::string> lines;

private:
    void Id(const std::string& name, AdsEvents::AdIdEvent& event) {
        // `name` is copied into the handler because the reference ends with the constructor. A
        // result reads like "InterstitialShown:int".
        event.Add([this, name](const std::string& id) { lines.push_back(name + ":" + id); });
    }
    void IdError(const std::string& name, AdsEvents::AdIdErrorEvent& event) {
        // Appends the error as a third part, as in "RewardedVideoFailedToLoad:rv1:Fake error".
        event.Add([this, name](const std::string& id, const std::string& e) { lines.push_back(name + ":" + id + ":" + e); });
    }
};

class DummyNativeAdsTest : public ::testing::Test {
protected:
    Runtime rt;
    std::shared_ptr<InputSystem> input = std::make_shared<InputSystem>();
    std::shared_ptr<UiSystem> ui = std::make_shared<UiSystem>();
    std::shared_ptr<DummyNativeAds> ads = std::make_shared<DummyNativeAds>();
    std::unique_ptr<EventLog> events;

    void SetUp() override {
        // Clears listeners left from outside this fixture before the log subscribes.
        AdsEvents::ClearAll();
        App::SetScreenSize(1080, 1920);
        Time::SetTimeScale(1);
        rt.AddSystem(input);
        rt.AddSystem(ui);
        AdSlots slots;
        slots.Provider = ProviderType::TouTiao;
        // Each kind has its own id, so a logged line shows which slot it came from.
        slots.RewardVideoAdIds = {"rv0", "rv1"};
        slots.InterstitialAdId = "int";
        slots.FullscreenVideoAdId = "fs";
        slots.BannerAdId = "banner";
        slots.SplashAdId = "splash";
        ads->Init(slots);
        // Created after Init, so `lines` starts empty and holds just what the test itself causes.
        events = std::make_unique<EventLog>();
    }
    void TearDown() override {
        // Listeners go first, so nothing raised while objects are being destroyed can reach the
        // log or a test's lambdas.
        events.reset();
        Time::SetTimeScale(1);
        rt.DestroyAll();
        DummyNativeAds::ResetForTests();
    }

    void Run(float seconds, float dt = 0.05f) {
        // Rounds to whole frames: 0.9 s at 0.05 makes 18. The seconds are unscaled, so a time
        // scale of 0.5 halves the game time that passes.
        for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) rt.Frame(dt);
    }
    static GameObject* Host() { return GameObject::Find(DummyNativeAdsBehaviour::OBJECT_NAME); }
    // Gives null both when no ad host exists yet and when the path is not found under it.
    static GameObject* Node(const std::string& path) {
        GameObject* host = Host();
        Transform* t = host ? host->GetTransform().Find(path) : nullptr;
        return t ? &t->GetGameObject() : nullptr;
    }
    // A missing node counts as hidden, so a false answer does not prove that the node exists.
    static bool Shown(const std::string& path) {
        GameObject* node = Node(path);
        return node && node->ActiveInHierarchy();
    }
    // Press and release go into separate frames, so the UI sees the button held down before it is
    // let go.
    void TapAt(Vector2 p) {
        input->InjectTouch(0, TouchAction::Down, p);
        rt.Frame(1.0f / 60);
        input->InjectTouch(0, TouchAction::Up, p);
        rt.Frame(1.0f / 60);
    }
    void Tap(const std::string& path) {
        // A failed ASSERT leaves this helper but not the calling test, whose next checks still
        // run.
        GameObject* node = Node(path);
        ASSERT_NE(node, nullptr) << path;
        ASSERT_TRUE(node->ActiveInHierarchy()) << path << " is hidden";
        // Refreshes the layout first, since the bounds may be stale if the node was shown or
        // resized after the last frame.
        UiSystem::LayoutAll();
        TapAt(node->GetComponent<RectTransform>()->ScreenBounds().Center());
    }
    static int LiveObjectsNamed(const std::string& name) {
        int count = 0;
        // Skips objects already marked for destruction, which may still be in the list until they
        // are removed.
        for (const auto& o : Runtime::Current()->Objects())
            if (o->Name() == name && !o->DestroyRequested()) ++count;
        return count;
    }
};

struct LoadCase {
    const char* kind;
    std::function<void(DummyNativeAds&)> load;
    // `loaded` is the whole log expected after a successful draw, `failed` the one after an
    // unsuccessful draw.
    std::string loaded, failed; // event lines expected
    // Log texts for the same two outcomes: `info` must appear on success alone, `warning` on
    // failure alone.
    const char* info;
    const char* warning;
};

std::vector<LoadCase> LoadCases() {
    return {
        {"rewarded", [](DummyNativeAds& a) { a.LoadRewardedVideoAd("rv1"); }, "RewardedVideoLoaded:rv1",
         "RewardedVideoFailedToLoad:rv1:Fake error", "[DummyNativeAds] 已加载[激励视频]广告",
         "[DummyNativeAds] 加载[激励视频]广告假装出错"},
        // Interstitial and full-screen reports carry the slots' ids, not the one asked with.
        {"interstitial", [](DummyNativeAds& a) { a.LoadInterstitialAd("other"); }, "InterstitialLoaded:int",
         "InterstitialFailed:int:Fake error", "[DummyNativeAds] 已加载[插屏]广告",
         "[DummyNativeAds] 加载[插屏]广告假装出错"},
        {"fullscreen", [](DummyNativeAds& a) { a.LoadFullscreenVideoAd("other"); }, "FullscreenVideoLoaded:fs",
         "FullscreenVideoFailedToLoad:fs:Fake error", "[DummyNativeAds] 已加载[全屏视频]广告",
         "[DummyNativeAds] 加载[全屏视频]广告假装出错"},
    };
}

// Runs three kinds with both outcomes, six cases in all, on one set of ads.
TEST_F(DummyNativeAdsTest, EveryFakeLoadReportsOnceAfterOneSecondOfGameTime) {
    for (const LoadCase& c : LoadCases())
        for (bool success : {true, false}) {
            SCOPED_TRACE(std::string(c.kind) + (success ? " success" : " failure"));
            events->lines.clear();
            LogCapture log;
            // Seeded right before the load, so the load's draw is the very one SeedFor tried.
            Random::Seed(SeedFor(success));
            c.load(*ads);
            // 18 frames stop at 0.9 s, just short of the second.
            Run(0.9f);
            EXPECT_TRUE(events->lines.empty());
            // Four more frames reach 1.1 s, past the second. The three seconds after that would
            // expose a repeated report.
            Run(0.2f);
            Run(3.0f);
            // Comparing the whole vector checks the count as well as the text.
            EXPECT_EQ(events->lines, std::vector<std::string>{success ? c.loaded : c.failed});
            EXPECT_EQ(log.Contains(LogLevel::Info, c.info), success);
            EXPECT_EQ(log.Contains(LogLevel::Warning, c.warning), !success);
        }
}

TEST_F(DummyNativeAdsTest, LoadsWaitGameTimeAndOverlappingLoadsAllReport) {
    // Fixes just the first of the three draws. The later loads may fail, which is why the test
    // counts lines and does not read them.
    Random::Seed(SeedFor(true));
    Time::SetTimeScale(0.5f);
    ads->LoadRewardedVideoAd("rv0");
    ads->LoadRewardedVideoAd("rv1");
    // The same id again while its first load is pending: it must report separately and not be
    // merged.
    ads->LoadRewardedVideoAd("rv0");
    Run(1.5f); // 0.75 s of game time
    EXPECT_TRUE(events->lines.empty());
    // Brings game time to 1.25 s, so the three loads are due.
    Run(1.0f);
    EXPECT_EQ(events->lines.size(), 3u);
}

TEST_F(DummyNativeAdsTest, AboutOneLoadInTwentyFails) {
    // A fixed seed makes the count repeatable. One in twenty of 4000 is 200, and the limits leave
    // 60 on either side, more than four standard deviations.
    Random::Seed(7);
    int failures = 0;
    for (int i = 0; i < 4000; ++i) failures += DummyNativeAds::RandomSuccess() ? 0 : 1;
    EXPECT_GT(failures, 140);
    EXPECT_LT(failures, 260);
}

TEST_F(DummyNativeAdsTest, ReportsTheProviderAsDummyAndAsksForAutoLoad) {
    // The part after the dash comes from the Provider set in SetUp's slots.
    EXPECT_EQ(ads->GetProviderName(), "Dummy-TouTiao");
    EXPECT_TRUE(ads->ShouldEnableAutoLoad());
}

struct PopupCase {
    const char* name;
    std::function<void(DummyNativeAds&)> show;
    const char* kindName;
    // True expects the success and failure pair without OK, false expects OK alone.
    bool rewardedButtons;
    // Lines the show call must raise by itself, before a frame has run.
    std::vector<std::string> onShow;
    const char* button;
    // The full log after the press. It is not cleared in between, so it repeats the lines of
    // `onShow`: the interstitial lists Shown and then Closed.
    std::vector<std::string> afterPress;
};

TEST_F(DummyNativeAdsTest, EachPopupButtonRaisesItsEventsInOrderAndHidesThePanel) {
    const std::vector<PopupCase> cases{
        {"rewarded success", [](DummyNativeAds& a) { a.ShowRewardedVideoAd("rv1"); }, "激励视频广告", true, {},
         "SuccessButton", {"RewardedVideoGotReward:rv1"}},
        {"rewarded failure", [](DummyNativeAds& a) { a.ShowRewardedVideoAd("rv1"); }, "激励视频广告", true, {},
         "FailureButton", {"RewardedVideoFailedToPlay:rv1:Fake error"}},
        {"interstitial", [](DummyNativeAds& a) { a.ShowInterstitialAd(); }, "插屏广告", false,
         {"InterstitialShown:int"}, "OkButton", {"InterstitialShown:int", "InterstitialClosed:int"}},
        {"fullscreen", [](DummyNativeAds& a) { a.ShowFullscreenVideoAd(); }, "全屏视频广告", false, {}, "OkButton",
         {"FullscreenVideoClosed:fs"}},
        {"splash", [](DummyNativeAds& a) { a.ShowSplashAd("splash"); }, "开屏广告", false, {}, "OkButton",
         {"SplashCompleted"}},
    };
    for (const PopupCase& c : cases) {
        SCOPED_TRACE(c.name);
        events->lines.clear();
        c.show(*ads);
        // No frame has passed since the show call, so these events have to be raised inside it.
        EXPECT_EQ(events->lines, c.onShow);
        ASSERT_TRUE(Shown("PopupAd"));
        EXPECT_EQ(Node("PopupAd/Box/Message")->GetComponent<Text>()->text,
                  std::string("模拟弹出广告，广告类型: \n\n") + c.kindName);
        EXPECT_EQ(Shown("PopupAd/Box/OkButton"), !c.rewardedButtons);
        EXPECT_EQ(Shown("PopupAd/Box/SuccessButton"), c.rewardedButtons);
        EXPECT_EQ(Shown("PopupAd/Box/FailureButton"), c.rewardedButtons);
        rt.Frame(1.0f / 60);
        Tap(std::string("PopupAd/Box/") + c.button);
        EXPECT_EQ(events->lines, c.afterPress);
        EXPECT_FALSE(Shown("PopupAd"));
    }
    // Five shows in a row must have reused one panel, not built a new one each time.
    EXPECT_EQ(LiveObjectsNamed("PopupAd"), 1);
}

TEST_F(DummyNativeAdsTest, ThePanelSitsAboveTheGameAndSwallowsTapsAroundTheBox) {
    // A full-screen game button under the ad: no tap may reach it while the ad is up.
    GameObject* screen = GameObject::Create("GameCanvas");
    auto* canvas = screen->AddComponent<Canvas>();
    // Well above zero but below the ad canvas's 10000, so the ad should win the tap.
    canvas->sortingOrder = 100;
    screen->AddComponent<GraphicRaycaster>();
    RectTransform* full = RectTransform::Create("Behind", &screen->GetTransform());
    full->SetAnchors({0, 0}, {1, 1});
    full->SetSizeDelta({0, 0});
    full->GetGameObject().AddComponent<UiImage>();
    int gameClicks = 0;
    full->GetGameObject().AddComponent<Button>()->onClick.Add([&] { ++gameClicks; });
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();

    ads->ShowSplashAd("splash");
    rt.Frame(1.0f / 60);
    TapAt({50, 50});      // on the dimmer, far from the box
    // The box is 720 x 540 pixels with its centre at y 1035, so it spans y 765 to 1305 and this
    // point lies inside.
    TapAt({540, 1100});   // on the box itself, between its text and buttons
    EXPECT_EQ(gameClicks, 0);
    // Stray taps must not dismiss the ad either.
    EXPECT_TRUE(Shown("PopupAd"));
    Tap("PopupAd/Box/OkButton");
    EXPECT_EQ(gameClicks, 0);
    EXPECT_EQ(events->lines, std::vector<std::string>{"SplashCompleted"});
    // The same point as before, now with the ad gone. The click proves that the button was
    // reachable, so the zeros above were the panel's doing.
    TapAt({50, 50});
    EXPECT_EQ(gameClicks, 1);
}

TEST_F(DummyNativeAdsTest, ShowingAnotherKindRelabelsTheOnePanel) {
    ads->ShowSplashAd("splash");
    // Replaces the splash without a press. The final log has no splash line, so the replaced ad
    // ends silently.
    ads->ShowRewardedVideoAd("rv0");
    EXPECT_EQ(LiveObjectsNamed("PopupAd"), 1);
    EXPECT_EQ(ads->ShowingPopupAd(), PopupAd::RewardedVideo);
    EXPECT_FALSE(Shown("PopupAd/Box/OkButton"));
    rt.Frame(1.0f / 60);
    Tap("PopupAd/Box/SuccessButton");
    EXPECT_EQ(events->lines, std::vector<std::string>{"RewardedVideoGotReward:rv0"});
}

TEST_F(DummyNativeAdsTest, AListenerThatShowsTheNextAdKeepsItsPanelUp) {
    // Runs while the OK press is still being handled. If the panel were hidden after the event is
    // raised, it would take the new interstitial down with it.
    AdsEvents::OnSplashCompletedEvent.Add([this] { ads->ShowInterstitialAd(); });
    ads->ShowSplashAd("splash");
    rt.Frame(1.0f / 60);
    Tap("PopupAd/Box/OkButton");
    EXPECT_TRUE(Shown("PopupAd"));
    EXPECT_EQ(ads->ShowingPopupAd(), PopupAd::Interstitial);
    Tap("PopupAd/Box/OkButton");
    // The order also shows that the splash is reported before the listener opens the next ad.
    EXPECT_EQ(events->lines,
              (std::vector<std::string>{"SplashCompleted", "InterstitialShown:int", "InterstitialClosed:int"}));
    EXPECT_FALSE(Shown("PopupAd"));
}

TEST_F(DummyNativeAdsTest, SurvivesSceneLoadsAndBringsAnEventSystemWhenTheSceneHasNone) {
    // Neither scene creates an EventSystem, so the one found below comes from showing the ad.
    rt.RegisterScene(0, "Menu", [] {});
    rt.RegisterScene(1, "Race", [] { GameObject::Create("RaceStuff"); });
    rt.LoadScene(0);
    rt.Frame(1.0f / 60);
    ads->ShowSplashAd("splash");
    ASSERT_NE(GameObject::Find("EventSystem"), nullptr);
    rt.Frame(1.0f / 60);
    Tap("PopupAd/Box/OkButton");

    rt.LoadScene(1);
    rt.Frame(1.0f / 60);
    // The host has to outlive the scene change, and showing another ad must not add a second one.
    ASSERT_NE(Host(), nullptr);
    EXPECT_EQ(LiveObjectsNamed(DummyNativeAdsBehaviour::OBJECT_NAME), 1);
    ads->ShowFullscreenVideoAd();
    rt.Frame(1.0f / 60);
    Tap("PopupAd/Box/OkButton");
    EXPECT_EQ(events->lines, (std::vector<std::string>{"SplashCompleted", "FullscreenVideoClosed:fs"}));
    // Whether kept or made anew, exactly one may exist after both ads.
    EXPECT_EQ(LiveObjectsNamed("EventSystem"), 1);
}

TEST_F(DummyNativeAdsTest, BannerBarHugsTheChosenEdgeAtAFixedPixelSize) {
    struct Screen {
        int width, height;
    };
    for (Screen s : {Screen{1080, 1920}, Screen{720, 1280}, Screen{1080, 2340}})
        for (BannerAdPosition position : {BannerAdPosition::Top, BannerAdPosition::Bottom}) {
            SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) +
                         (position == BannerAdPosition::Top ? " top" : " bottom"));
            App::SetScreenSize(s.width, s.height);
            // Lets a frame run at the new size before the banner is placed.
            rt.Frame(1.0f / 60);
            // The id passed in does not matter: the event lines below carry the slot's "banner".
            ads->DisplayBannerAd("ignored", position);
            UiSystem::LayoutAll();
            ASSERT_TRUE(Shown("BannerAd"));
            Rect bounds = Node("BannerAd")->GetComponent<RectTransform>()->ScreenBounds();
            // Stays 640 x 100 pixels on each of the three screens, unlike the pop-up box, which
            // scales with the canvas.
            EXPECT_NEAR(bounds.width, 640, 0.5f);
            EXPECT_NEAR(bounds.height, 100, 0.5f);
            EXPECT_NEAR(bounds.Center().x, s.width * 0.5f, 0.5f);
            // y grows upwards, so the top position is tested by the upper edge and the bottom one
            // by y = 0.
            if (position == BannerAdPosition::Top) EXPECT_NEAR(bounds.y + bounds.height, s.height, 0.5f);
            else EXPECT_NEAR(bounds.y, 0, 0.5f);
        }
    EXPECT_EQ(LiveObjectsNamed("BannerAd"), 1);
    EXPECT_EQ(Node("BannerAd/Text")->GetComponent<Text>()->text, "横幅广告");
    // Three sizes times two positions: each display reports again although the one bar is reused.
    EXPECT_EQ(events->lines, std::vector<std::string>(6, "BannerShown:banner"));
    ads->RemoveBannerAd();
    EXPECT_FALSE(Shown("BannerAd"));
}

TEST_F(DummyNativeAdsTest, RemovingTheBannerBeforeAnyDisplayDoesNothing) {
    ads->RemoveBannerAd();
    rt.Frame(1.0f / 60);
    // Removal must not create the bar just to hide it.
    EXPECT_EQ(LiveObjectsNamed("BannerAd"), 0);
    EXPECT_TRUE(events->lines.empty());
}

TEST_F(DummyNativeAdsTest, TheOverlayCanvasOutranksTheGameScreens) {
    ads->ShowSplashAd("splash");
    auto* canvas = Host()->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, 10000);
    EXPECT_NE(Host()->GetComponent<GraphicRaycaster>(), nullptr);
    EXPECT_TRUE(Host()->IsPersistent());
    // The box is 480 x 360 units of the 1280-unit-high canvas: 720 x 540 pixels at 1920.
    UiSystem::LayoutAll();
    // One canvas unit is 1920 / 1280 = 1.5 pixels, so 480 becomes 720 and 360 becomes 540.
    Rect box = Node("PopupAd/Box")->GetComponent<RectTransform>()->ScreenBounds();
    EXPECT_NEAR(box.width, 720, 0.5f);
    EXPECT_NEAR(box.height, 540, 0.5f);
    // 960 is the middle of the screen; the extra 75 pixels are 50 canvas units upwards.
    EXPECT_NEAR(box.Center().y, 960 + 75, 0.5f);
}

// The units of the SDK driven by the simulated ads, as on a desktop run: the
// player taps through a rewarded video, an interstitial and the splash.
class DummyNativeAdsWithFacadeTest : public DummyNativeAdsTest {
protected:
    using PlumeAds = Plume::Mob::PlumeAds;
    using NativeAdsFactory = Plume::Mob::Internal::Ads::NativeAdsFactory;

    void SetUp() override {
        DummyNativeAdsTest::SetUp();
        PlumeAds::ResetForTests();
        // Must be set before PlumeAds::Init, so that the facade works with the fixture's `ads`
        // object and the taps reach it.
        NativeAdsFactory::Set([this] { return ads; });
        // Makes the first draw a success. Later draws may fail, so tests wait in a loop for an ad
        // to become ready.
        Random::Seed(SeedFor(true));
        AdSlots slots;
        slots.Provider = ProviderType::TouTiao;
        slots.RewardVideoAdIds = {"rv0"};
        slots.InterstitialAdId = "int";
        slots.SplashAdId = "splash";
        PlumeAds::Init(slots, nullptr);
    }
    void TearDown() override {
        // The facade and the factory are reset while `ads` still exists, and the factory's lambda,
        // which holds `this`, goes before the base clears the rest.
        PlumeAds::ResetForTests();
        NativeAdsFactory::Reset();
        DummyNativeAdsTest::TearDown();
    }
    // Loads until the rewarded slot is ready (a fake failure only retries).
    bool RewardedReady() {
        // Gives up after 400 frames, 20 s of game time, so an ad that never loads fails the test
        // instead of hanging it.
        for (int i = 0; i < 400 && !PlumeAds::IsRewardedVideoAvailable(0); ++i) rt.Frame(0.05f);
        return PlumeAds::IsRewardedVideoAvailable(0);
    }
};

TEST_F(DummyNativeAdsWithFacadeTest, RewardedVideoAnswersTrueOnSuccessAndFalseOnFailure) {
    for (auto [button, earned] : {std::pair{"SuccessButton", true}, std::pair{"FailureButton", false}}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(RewardedReady());
        // A list and not a flag, so that a second callback would show up as an extra entry.
        std::vector<bool> answers;
        PlumeAds::ShowRewardedVideo(0, [&answers](bool ok) { answers.push_back(ok); });
        // Showing uses the loaded ad up, which is why the next round has to wait for a fresh one.
        EXPECT_FALSE(PlumeAds::IsRewardedVideoAvailable(0));
        rt.Frame(1.0f / 60);
        Tap(std::string("PopupAd/Box/") + button);
        // Leaves time for a late or repeated answer to arrive.
        Run(2.0f);
        EXPECT_EQ(answers, std::vector<bool>{earned});
    }
}

TEST_F(DummyNativeAdsWithFacadeTest, InterstitialClosesOnOkAndTheTimeOutNeverFires) {
    for (int i = 0; i < 400 && !PlumeAds::IsInterstitialAvailable(); ++i) rt.Frame(0.05f);
    ASSERT_TRUE(PlumeAds::IsInterstitialAvailable());
    LogCapture log;
    int completions = 0;
    PlumeAds::ShowInterstitial([&completions] { ++completions; });
    Run(6.0f); // past the 5-second show time-out, with the panel still up
    // The callback waits for the panel to close, however long it stays up.
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(log.Contains("timeout"));
    Tap("PopupAd/Box/OkButton");
    Run(1.0f);
    // Exactly one completion: the close must report, and a late time-out must not add another.
    EXPECT_EQ(completions, 1);
}

TEST_F(DummyNativeAdsWithFacadeTest, SplashOkCompletesAndCleansUp) {
    // No frames are run first: the splash has to be available straight after Init.
    ASSERT_TRUE(PlumeAds::IsSplashAvailable());
    int completions = 0;
    PlumeAds::ShowSplash([&completions] { ++completions; }, true);
    rt.Frame(1.0f / 60);
    Tap("PopupAd/Box/OkButton");
    Run(0.5f);
    EXPECT_EQ(completions, 1);
    // A completed splash is spent and does not become available again here.
    EXPECT_FALSE(PlumeAds::IsSplashAvailable());
}

} // namespace
