// The SDK's one entry for the game: start-up, ads (forwarded to PlumeAds) and
// analytics (forwarded to PlumeAnalytics). Holds no state.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class PlumeMob final {
public:
    static constexpr const char* VERSION = "2.10";

    PlumeMob() = delete;

    // Start-up errors (missing settings, wrong provider) are thrown as
    // Plume::Mob::PlumeMobException; afterwards every query answers false.
    static void Init(std::function<void()> onInitComplete = nullptr);
    static void InitAdsOnly(std::function<void()> onInitComplete = nullptr);
    static void InitAnalyticsOnly(std::function<void()> onInitComplete = nullptr);

    static bool IsAdsServiceEnabled();
    static bool IsRewardedVdieoAdAvailable(std::int32_t index);
    static void ShowRewardedVideoAd(std::int32_t index, std::function<void(bool)> onComplete);
    static bool IsInterstitialAdAvailable();
    static void ShowInterstitialAd(std::function<void()> onComplete);
    static bool IsFullscreenVideoAdAvailable();
    static void ShowFullscreenVideoAd(std::function<void()> onComplete);
    static bool IsBannerAdAvailable();
    static void ShowBannerAd(bool isAtBottom, std::function<void()> onAdDisplay, std::function<void()> onAdFail);
    static void HideBannerAd();
    static bool IsSplashAdAvailable();
    static void ShowSplashAd(std::function<void()> onComplete, bool autoCleanup);
    static void CleanupSplashAd();

    static bool IsAnalyticsEnabled();
    static void OnGameStarted(const std::string& level);
    static void OnGameFinished(const std::string& level);
    static void OnGameFailed(const std::string& level, const std::string& failCause);
    static void TrackCustomEvent(const std::string& eventId, const std::string& info);

    // Every static state of the SDK back to its start (ads, analytics, events,
    // dispatcher queue, native factory), so suites can run one after another.
    static void ResetForTests();
};
