#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/RecordingAnalytics.h"
#include "game/ads/AdsEvents.h"
#include "game/ads/AdvertisingAndAnalytics.h"
#include "game/ads/INativeAds.h"
#include "game/ads/NativeAdsFactory.h"
#include "game/ads/PlumeMob.h"
#include "game/ads/PlumeMobException.h"
#include "game/ads/PlumeSettings.h"
#include "tests/platform/PlatformTestSupport.h"

using namespace Plume::Mob;
using namespace Plume::Mob::Internal::Ads;
using engine::RecordingAnalytics;
using game::AdvertisingAndAnalytics;
using ::testing::ElementsAre;

namespace {

using Record = RecordingAnalytics::Record;

// Stands in for the ad network: remembers what the SDK asked of it. The test
// plays the network's answers by raising AdsEvents itself.
class RecordingNativeAds final : public INativeAds {
public:
    // ResetSdk does not touch this flag, so a test that sets it has to manage it between its own
    // rounds.
    bool failInit = false;
    std::vector<std::string> calls;

    void Init(const AdSlots&) override {
        // Written down before the throw, so a refused start still shows that Init was reached.
        calls.push_back("Init");
        if (failInit) throw PlumeMobException("Unsupported ads provider: GuangDianTong");
    }
    std::string GetProviderName() override { return "TouTiao"; }
    bool ShouldEnableAutoLoad() override { return true; }
    void LoadRewardedVideoAd(const std::string& adId) override { calls.push_back("LoadRewardedVideoAd " + adId); }
    void ShowRewardedVideoAd(const std::string& adId) override { calls.push_back("ShowRewardedVideoAd " + adId); }
    void LoadInterstitialAd(const std::string& adId) override { calls.push_back("LoadInterstitialAd " + adId); }
    void ShowInterstitialAd() override { calls.push_back("ShowInterstitialAd"); }
    void LoadFullscreenVideoAd(const std::string& adId) override { calls.push_back("LoadFullscreenVideoAd " + adId); }
    void ShowFullscreenVideoAd() override { calls.push_back("ShowFullscreenVideoAd"); }
    // The position is not recorded; only the ad id can be checked here.
    void DisplayBannerAd(const std::string& adId, BannerAdPosition) override { calls.push_back("DisplayBannerAd " + adId); }
    void RemoveBannerAd() override { calls.push_back("RemoveBannerAd"); }
    void ShowSplashAd(const std::string& adId) override { calls.push_back("ShowSplashAd " + adId); }

    // Looks for the whole entry, with the operation and id separated by one space, as in
    // "ShowSplashAd sp0".
    bool Called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
};

// One rewarded, one full-screen and one splash slot. Tests that need a missing slot change the
// returned copy.
AdSlots Slots() {
    AdSlots slots;
    slots.Provider = ProviderType::TouTiao;
    slots.AdsAppId = "5000001";
    slots.RewardVideoAdIds = {"rv0"};
    slots.FullscreenVideoAdId = "fs0";
    slots.SplashAdId = "sp0";
    return slots;
}

// A fresh SDK over a recording network and a recording analytics plug-in, with
// the settings asset replaced by the test's slots.
class AdHooks : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::Install(nullptr);
        auto owned = std::make_unique<RecordingAnalytics>();
        // The raw pointer is taken before ownership moves to Analytics, and stays valid until
        // TearDown installs null.
        analytics = owned.get();
        engine::Analytics::Install(std::move(owned));
        ResetSdk();
    }
    void TearDown() override {
        PlumeMob::ResetForTests();
        // Registering null takes the test's loader away again, so it is not found by a later test.
        engine::Resources::Register<PlumeMobLoader>(PlumeMobLoader::DEFAULT_ASSET_NAME, nullptr);
        engine::Analytics::Install(nullptr);
        engine::Prefs::Install(nullptr);
    }

    // The SDK back to its start (which also forgets the factory), over a fresh recording network.
    void ResetSdk() {
        // The order counts: setting the factory before the reset would lose it, and the SDK would
        // start without the recording network.
        PlumeMob::ResetForTests();
        native->calls.clear();
        NativeAdsFactory::Set([this] { return native; });
    }
    void UseSlots(const AdSlots& slots) {
        // A new settings object on each call, so a round does not see the slots of the one before.
        auto settings = std::make_shared<PlumeSettings>();
        settings->AndroidAdSlots = slots;
        settings->AndroidAnalytics = Internal::Analytics::AnalyticsConfig{};
        engine::Resources::Register<PlumeMobLoader>(PlumeMobLoader::DEFAULT_ASSET_NAME,
                                                    std::make_shared<PlumeMobLoader>(settings));
    }
    // Starts the SDK through the hook with a loaded rewarded and full-screen video.
    void StartWithLoadedVideos() {
        UseSlots(Slots());
        AdvertisingAndAnalytics::InitAdvertising();
        // The hooks drop requests for videos that are not loaded, so both loaded events are needed
        // before a show request can reach the network.
        AdsEvents::RaiseRewardedVideoLoadedEvent("rv0");
        AdsEvents::RaiseFullscreenVideoLoadedEvent("fs0");
        // Start-up with a splash slot sends a "SplashAd" event; clearing it lets tests compare the
        // whole list with their own events.
        analytics->Clear();
    }

    engine::Runtime runtime;
    std::shared_ptr<RecordingNativeAds> native = std::make_shared<RecordingNativeAds>();
    RecordingAnalytics* analytics = nullptr;
};

TEST_F(AdHooks, RewardedRequestWithoutALoadedVideoDoesNothing) {
    // Differs from the first case in having no slot at all, where the other has a slot whose
    // loaded event was not raised. Both must be dropped the same way.
    AdSlots noRewarded = Slots();
    noRewarded.RewardVideoAdIds.clear();
    const struct {
        const char* name;
        AdSlots slots;
    } cases[] = {{"slot still loading", Slots()}, {"no rewarded slot", noRewarded}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSdk();
        UseSlots(c.slots);
        AdvertisingAndAnalytics::InitAdvertising();
        analytics->Clear();

        int calls = 0;
        AdvertisingAndAnalytics::ShowRewardedVideoAd("DaySign", [&](bool) { ++calls; });
        // A few frames, so that a callback put off to a later frame would be noticed as well.
        for (int frame = 0; frame < 3; ++frame) runtime.Frame(0.02f);
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(analytics->Events().empty());
        EXPECT_FALSE(native->Called("ShowRewardedVideoAd rv0"));
    }
}

TEST_F(AdHooks, RewardedVideoEndSendsTheLabelledEventThenCallsBack) {
    const struct {
        const char* name;
        // Run after the request, in the network's place. The first case raises both reward and
        // close, as for a video watched to the end; a close without a reward counts as a failure.
        std::function<void()> networkAnswers;
        const char* label;
        bool success;
    } cases[] = {
        {"watched to the reward",
         [] {
             AdsEvents::RaiseRewardedVideoGotRewardEvent("rv0");
             AdsEvents::RaiseRewardedVideoClosedEvent("rv0");
         },
         "True", true},
        {"closed early", [] { AdsEvents::RaiseRewardedVideoClosedEvent("rv0"); }, "False", false},
        {"failed to play", [] { AdsEvents::RaiseRewardedVideoFailedToPlayEvent("rv0", "no fill"); }, "False", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSdk();
        StartWithLoadedVideos();

        std::vector<bool> results;
        // A copy of the events taken inside the callback. If it already holds the record, the
        // event was sent before the callback ran; the final list alone could not show that order.
        std::vector<Record> eventsSeenByCallback;
        AdvertisingAndAnalytics::ShowRewardedVideoAd("ClickGold", [&](bool success) {
            results.push_back(success);
            eventsSeenByCallback.assign(analytics->Events().begin(), analytics->Events().end());
        });
        EXPECT_TRUE(native->Called("ShowRewardedVideoAd rv0"));
        EXPECT_TRUE(results.empty()) << "the video ends later, never inside the request";
        EXPECT_TRUE(analytics->Events().empty());

        runtime.Frame(0.02f);
        c.networkAnswers();
        EXPECT_EQ(results, std::vector<bool>{c.success}); // once, also after reward and close
        // Also a check against doubles: reward followed by close gives one "True" record, not a
        // second one with "False".
        EXPECT_THAT(analytics->Events(), ElementsAre(Record{"ClickGold", c.label}));
        EXPECT_THAT(eventsSeenByCallback, ElementsAre(Record{"ClickGold", c.label}));
    }
}

TEST_F(AdHooks, FullscreenRequestLeavesTheRewardedCallbackInPlace) {
    StartWithLoadedVideos();
    std::vector<bool> rewarded;
    // This callback stays pending while the full-screen video is requested and closed.
    AdvertisingAndAnalytics::ShowRewardedVideoAd("GameOverAD", [&](bool success) { rewarded.push_back(success); });
    AdvertisingAndAnalytics::ShowFullscreenVideoAd("GameOverCancel");
    EXPECT_TRUE(native->Called("ShowFullscreenVideoAd"));

    AdsEvents::RaiseFullscreenVideoClosedEvent("fs0");
    // The full-screen event has the request's name as its key and a fixed label. Its end must not
    // be taken for the end of the rewarded video.
    EXPECT_THAT(analytics->Events(), ElementsAre(Record{"GameOverCancel", "FullscreenVideoAd"}));
    EXPECT_TRUE(rewarded.empty());

    // The reward alone completes the request; no close is needed for the callback.
    AdsEvents::RaiseRewardedVideoGotRewardEvent("rv0");
    EXPECT_EQ(rewarded, std::vector<bool>{true});
}

TEST_F(AdHooks, FullscreenRequestWithoutALoadedVideoIsDropped) {
    UseSlots(Slots());
    AdvertisingAndAnalytics::InitAdvertising(); // the full-screen video is still loading
    analytics->Clear();
    AdvertisingAndAnalytics::ShowFullscreenVideoAd("GameOverCancel");
    // Raised although nothing was shown. If the dropped request had left its name behind, this
    // close would send a "GameOverCancel" event.
    AdsEvents::RaiseFullscreenVideoClosedEvent("fs0");
    EXPECT_FALSE(native->Called("ShowFullscreenVideoAd"));
    EXPECT_TRUE(analytics->Events().empty());
}

TEST_F(AdHooks, SplashEventGoesOutWheneverASplashSlotExists) {
    const struct {
        const char* name;
        std::string splashId;
        bool dontDisplayOnFirstLaunch;
        // Written to the launch counter before the start, so 0 makes the coming start the first
        // launch and 1 the second.
        int earlierLaunches;
        // Kept apart from `eventSent` because the two differ in the first row: the network is not
        // asked for a splash, yet the event goes out. The event depends on the slot id, not on
        // whether the splash is displayed.
        bool nativeSplashAsked;
        bool eventSent;
    } cases[] = {
        {"first launch, splash skipped", "sp0", true, 0, false, true},
        {"second launch, splash shown", "sp0", true, 1, true, true},
        {"first launch, no skipping", "sp0", false, 0, true, true},
        {"no splash slot", "", false, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSdk();
        engine::Prefs::Install(nullptr);
        // Must be set on the newly installed store and before InitAdvertising, which uses the
        // count to decide about the first launch.
        engine::Prefs::SetInt("PlumeMob_AppLaunchCount", c.earlierLaunches);
        native->calls.clear();
        analytics->Clear();
        AdSlots slots = Slots();
        slots.SplashAdId = c.splashId;
        slots.DontDisplaySplashOnFirstLaunch = c.dontDisplayOnFirstLaunch;
        UseSlots(slots);

        AdvertisingAndAnalytics::InitAdvertising();
        EXPECT_EQ(native->Called("ShowSplashAd sp0"), c.nativeSplashAsked);
        if (c.eventSent) {
            EXPECT_THAT(analytics->Events(), ElementsAre(Record{"SplashAd", std::nullopt}));
        } else {
            EXPECT_TRUE(analytics->Events().empty());
        }
    }
}

TEST_F(AdHooks, StartUpErrorIsLoggedAndEndsBeforeTheSplash) {
    // Has analytics but no slots, so the start gets past the settings check and fails on the
    // slots.
    auto settingsWithoutSlots = std::make_shared<PlumeSettings>();
    settingsWithoutSlots->AndroidAnalytics = Internal::Analytics::AnalyticsConfig{};
    const struct {
        const char* name;
        std::shared_ptr<PlumeMobLoader> loader; // null: the test's slots, unless the asset is missing
        bool assetMissing;
        bool nativeInitFails;
        const char* message;
    } cases[] = {
        {"no settings asset", nullptr, true, false, "Resources 加载 PlumeSettingsLoader 失败！"},
        {"loader without settings", std::make_shared<PlumeMobLoader>(nullptr), false, false, "PlumeSettings is null!"},
        {"settings without ad slots", std::make_shared<PlumeMobLoader>(settingsWithoutSlots), false, false,
         "AdSlots is null!"},
        {"native side refuses the provider", nullptr, false, true, "Unsupported ads provider"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSdk();
        // Set in each round, because ResetSdk clears only the recorded calls.
        native->failInit = c.nativeInitFails;
        analytics->Clear();
        // Declared before `settings`, so the folder still exists when the settings scope that
        // points to it ends.
        platform_test::TempDir noSettings;
        std::optional<platform_test::ScopedSettings> settings;
        if (c.assetMissing) {
            engine::Resources::Register<PlumeMobLoader>(PlumeMobLoader::DEFAULT_ASSET_NAME, nullptr);
            // In this case the settings folder is empty too, so no settings can be found there in
            // place of the asset.
            settings.emplace(noSettings.Path());
        } else if (c.loader) {
            engine::Resources::Register<PlumeMobLoader>(PlumeMobLoader::DEFAULT_ASSET_NAME, c.loader);
        } else {
            UseSlots(Slots());
        }

        // Created after the set-up, so the expected message has to come from InitAdvertising
        // itself.
        engine::LogCapture log;
        // The hook has to catch the SDK's exception and turn it into a log line; one that escaped
        // would reach the game's start-up code.
        EXPECT_NO_THROW(AdvertisingAndAnalytics::InitAdvertising());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.message));
        EXPECT_FALSE(native->Called("ShowSplashAd sp0"));
        EXPECT_TRUE(analytics->Events().empty());
        EXPECT_FALSE(PlumeMob::IsSplashAdAvailable());

        // The game goes on: a later rewarded request is simply dropped.
        int calls = 0;
        AdvertisingAndAnalytics::ShowRewardedVideoAd("StoreRewardEquip", [&](bool) { ++calls; });
        runtime.Frame(0.02f);
        // Dropped means that not even a failure is reported: the callback is not run with false
        // either.
        EXPECT_EQ(calls, 0);
    }
    native->failInit = false;
}

} // namespace
