// Shared set-up for the SDK suites: a headless runtime, the SDK's static state
// reset before and after each test, a memory preference store, fake app facts,
// and a recording native ads implementation put in through NativeAdsFactory.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/platform/App.h"
#include "engine/platform/FakeAppServices.h"
#include "engine/platform/Prefs.h"
#include "game/ads/AdSlots.h"
#include "game/ads/AdsEvents.h"
#include "game/ads/INativeAds.h"
#include "game/ads/NativeAdsFactory.h"
#include "game/ads/PlumeAds.h"
#include "game/ads/PlumeMob.h"
#include "game/ads/PlumeMobException.h"
#include "game/ads/PlumeSettings.h"

namespace ads_test {

using namespace engine;
using namespace Plume::Mob;
using namespace Plume::Mob::Internal::Ads;

// Run divides its seconds by this step and adds 0.5 before cutting to an int, so a quotient just
// under 3 for 0.3 s still gives 3 frames.
constexpr float kDt = 0.1f;

// Writes down every call, in order, as "Operation" or "Operation:argument".
class RecordingNativeAds : public INativeAds {
public:
    std::vector<std::string> calls;
    // The answer to ShouldEnableAutoLoad; set it to false before the SDK starts to test without
    // automatic loading.
    bool autoLoad = true;
    bool initThrows = false;
    bool loadThrows = false; // as a Java exception out of a wrapper call

    void Init(const AdSlots& adSlots) override {
        // Thrown before the call is written down, so a refused Init leaves no "Init" entry.
        // LoadRewardedVideoAd does the same with `loadThrows`.
        if (initThrows) throw PlumeMobException("The provider type of AdSlots is not matched! Expecting TouTiao.");
        calls.push_back("Init");
    }
    std::string GetProviderName() override { return "Recording"; }
    bool ShouldEnableAutoLoad() override { return autoLoad; }
    void LoadRewardedVideoAd(const std::string& adId) override {
        // A plain runtime_error and not a PlumeMobException, so code that catches only the SDK's
        // own type does not catch this one.
        if (loadThrows) throw std::runtime_error("java.lang.IllegalStateException");
        calls.push_back("LoadRewardedVideoAd:" + adId);
    }
    void ShowRewardedVideoAd(const std::string& adId) override { calls.push_back("ShowRewardedVideoAd:" + adId); }
    void LoadInterstitialAd(const std::string& adId) override { calls.push_back("LoadInterstitialAd:" + adId); }
    void ShowInterstitialAd() override { calls.push_back("ShowInterstitialAd"); }
    void LoadFullscreenVideoAd(const std::string& adId) override { calls.push_back("LoadFullscreenVideoAd:" + adId); }
    void ShowFullscreenVideoAd() override { calls.push_back("ShowFullscreenVideoAd"); }
    void DisplayBannerAd(const std::string& adId, BannerAdPosition position) override {
        // Any position other than Bottom is written as ":Top".
        calls.push_back("DisplayBannerAd:" + adId + (position == BannerAdPosition::Bottom ? ":Bottom" : ":Top"));
    }
    void RemoveBannerAd() override { calls.push_back("RemoveBannerAd"); }
    void ShowSplashAd(const std::string& adId) override { calls.push_back("ShowSplashAd:" + adId); }

    // Matches whole entries: "LoadRewardedVideoAd" alone does not count "LoadRewardedVideoAd:rv";
    // the argument has to be included.
    long Count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }
};

// Ids left out stay empty strings. UseConfigOnServer keeps its default here; InitAds switches it
// off in any case.
inline AdSlots Slots(std::vector<std::string> rewarded, std::string interstitial = "", std::string fullscreen = "",
                     std::string banner = "", std::string splash = "") {
    AdSlots slots;
    slots.Provider = ProviderType::TouTiao;
    slots.AdsAppId = "app";
    slots.RewardVideoAdIds = std::move(rewarded);
    slots.InterstitialAdId = std::move(interstitial);
    slots.FullscreenVideoAdId = std::move(fullscreen);
    slots.BannerAdId = std::move(banner);
    slots.SplashAdId = std::move(splash);
    return slots;
}

class AdsTest : public ::testing::Test {
protected:
    // Declared before `native`, so it is destroyed after it; TearDown has already emptied it with
    // DestroyAll by then.
    Runtime rt;
    // The factory hands out this same object on each call, so entries from several SDK starts in
    // one test pile up in one list.
    std::shared_ptr<RecordingNativeAds> native = std::make_shared<RecordingNativeAds>();
    // Owned by App after Install; do not use it once TearDown has installed null.
    FakeAppServices* app = nullptr;

    void SetUp() override {
        // Has to come before NativeAdsFactory::Set below, because the reset also forgets the
        // factory.
        PlumeMob::ResetForTests();
        Resources::Clear();
        Prefs::Install(nullptr);
        auto services = std::make_unique<FakeAppServices>();
        app = services.get();
        App::Install(std::move(services));
        NativeAdsFactory::Set([this] { return std::static_pointer_cast<INativeAds>(native); });
    }
    void TearDown() override {
        // Runtime objects go first, while the SDK state, store and app services they may use are
        // still in place.
        rt.DestroyAll();
        PlumeMob::ResetForTests();
        Resources::Clear();
        Prefs::Install(nullptr);
        App::Install(nullptr);
    }

    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) rt.Frame(dt);
    }
    // Frames of kDt covering `seconds` of game time.
    void Run(float seconds) { Frames(static_cast<int>(seconds / kDt + 0.5f)); }

    // PlumeAds started from these slots without the remote switch.
    void InitAds(AdSlots slots) {
        // `slots` is a copy, so the caller's object keeps its own setting.
        slots.UseConfigOnServer = false;
        PlumeAds::Init(slots, nullptr);
    }
    // A loader registered the way the game's asset would be found.
    static void RegisterSettings(std::optional<AdSlots> slots,
                                 std::optional<Plume::Mob::Internal::Analytics::AnalyticsConfig> analytics =
                                     Plume::Mob::Internal::Analytics::AnalyticsConfig{}) {
        // An absent `slots` makes settings without ad slots, which is a start-up error case.
        // Analytics are present unless nullopt is passed. Call this before the SDK starts, since
        // the loader is looked up by its asset name at that time.
        auto settings = std::make_shared<PlumeSettings>();
        settings->AndroidAdSlots = std::move(slots);
        settings->AndroidAnalytics = std::move(analytics);
        Resources::Register<PlumeMobLoader>(PlumeMobLoader::DEFAULT_ASSET_NAME,
                                            std::make_shared<PlumeMobLoader>(settings));
    }
};

} // namespace ads_test
