// The SDK's ads facade: from the ad slot settings it makes the native
// implementation and one ad unit per configured slot, answers availability and
// shows ads with a completion callback. Holds the autoload switch and the
// remote switch (activeOnServer).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/ads/AdSlots.h"
#include "game/ads/INativeAds.h"

namespace Plume::Mob::Internal::Ads {
class RewardedVideoAd;
class InterstitialAd;
class FullscreenVideoAd;
class BannerAd;
class SplashAd;
struct ConfigResponse;
} // namespace Plume::Mob::Internal::Ads

namespace Plume::Mob {

class PlumeAds {
public:
    PlumeAds() = delete;

    // Units reload after use, expiry and failure; set at Init from the native side.
    static inline bool autoLoad = true;
    // Cleared by the remote switch when the server turns ads off for this version.
    static inline bool activeOnServer = true;

    static bool IsInited() { return s_inited; }
    // Throws PlumeMobException "AdSlots is null!" without slots; the native side's
    // errors pass through, leaving the facade uninitialised.
    static void Init(const std::optional<Internal::Ads::AdSlots>& adSlots, std::function<void()> onInited);
    static bool IsEnabled();

    static bool IsRewardedVideoAvailable(std::int32_t index);
    // Throws std::out_of_range for an index past the rewarded slot array (a caller error).
    static void ShowRewardedVideo(std::int32_t index, std::function<void(bool)> onComplete);
    static bool IsInterstitialAvailable();
    static void ShowInterstitial(std::function<void()> onComplete);
    static bool IsFullscreenVideoAvailable();
    static void ShowFullscreenVideo(std::function<void()> onComplete);
    static bool IsBannerAvailable();
    static void ShowBanner(bool isAtBottom, std::function<void()> onAdDisplayed, std::function<void()> onAdFailed);
    static void HideBanner();
    static bool IsSplashAvailable();
    static void ShowSplash(std::function<void()> onComplete, bool autoCleanup);
    static void CleanupSplash();

    // Destroys every unit and the native implementation; both switches back on.
    static void ResetForTests();

private:
    static void OnServerConfigResponse(std::shared_ptr<Internal::Ads::ConfigResponse> response);
    static std::shared_ptr<Internal::Ads::INativeAds> CreateNativeAds(const Internal::Ads::AdSlots& adSlots);
    // One unit per configured slot, in the order rewarded (by index), interstitial,
    // full-screen, banner, splash.
    static void MakeUnits(const Internal::Ads::AdSlots& adSlots);
    static void ResetUnits();

    // Defined in the .cpp, where the unit types are complete.
    static bool s_inited;
    static std::function<void()> s_onInited;
    static std::shared_ptr<Internal::Ads::INativeAds> s_nativeAds;
    static std::vector<std::unique_ptr<Internal::Ads::RewardedVideoAd>> s_rewardedVideoAds;
    static std::unique_ptr<Internal::Ads::InterstitialAd> s_interstitialAd;
    static std::unique_ptr<Internal::Ads::FullscreenVideoAd> s_fullscreenVideoAd;
    static std::unique_ptr<Internal::Ads::BannerAd> s_bannerAd;
    static std::unique_ptr<Internal::Ads::SplashAd> s_splashAd;
};

} // namespace Plume::Mob
