// The native ads of the Android build: drives the makers' Java wrapper
// "com.plume.mob.ads.toutiao.SdkWrapper" (TouTiao) through the engine's Java
// bridge. Every call returns at once; results come back through
// AdsAndroidCallbacks as AdsEvents on the main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/JavaBridge.h"
#include "game/ads/AdsAndroidCallbacks.h"
#include "game/ads/INativeAds.h"

namespace Plume::Mob::Internal::Ads {

class TTAndroidNativeAds final : public INativeAds {
public:
    static constexpr const char* WRAPPER_CLASS = "com.plume.mob.ads.toutiao.SdkWrapper";
    static constexpr float INTERSTITIAL_WIDTH = 350.0f;
    static constexpr float INTERSTITIAL_HEIGHT = 350.0f;
    static constexpr float BANNER_WIDTH = 350.0f;
    static constexpr float BANNER_HEIGHT = 80.0f;

    // Main thread. Throws PlumeMobException for a provider other than TouTiao
    // (before anything is made) and when the callback object or the wrapper
    // cannot be made or initialised.
    void Init(const AdSlots& adSlots) override;
    std::string GetProviderName() override { return _providerName; }
    bool ShouldEnableAutoLoad() override { return true; }

    void LoadRewardedVideoAd(const std::string& adId) override;
    void ShowRewardedVideoAd(const std::string& adId) override;
    void LoadInterstitialAd(const std::string& adId) override;
    void ShowInterstitialAd() override;
    void LoadFullscreenVideoAd(const std::string& adId) override;
    void ShowFullscreenVideoAd() override;
    void DisplayBannerAd(const std::string& adId, BannerAdPosition adPosition) override;
    void RemoveBannerAd() override;
    void ShowSplashAd(const std::string& adId) override;

    // Nothing in the SDK calls these two; they pass straight to the wrapper.
    void SetUserId(const std::string& id);
    void SetOrientationVertical(bool isVertical);
    // Init sets both sizes; a failed call raises like Init.
    void SetInterstitialSize(float width, float height);
    void SetBannerSize(float width, float height);

    // The wrapper object; empty before Init.
    const engine::JavaObject& Wrapper() const { return _ttAds; }

private:
    // One wrapper call; false (logged) when there is no wrapper or Java threw,
    // with `error` holding the reason.
    bool CallWrapper(const char* method, const char* signature, const std::vector<engine::JavaArg>& args,
                     std::string* error = nullptr);

    std::string _providerName;
    engine::JavaObject _ttAds;
    std::unique_ptr<AdsAndroidCallbacks> _callbacks;
    // The last full-screen id asked for: a show that Java refuses is reported
    // against it, so the unit completes instead of waiting for ever.
    std::string _fullscreenVideoAdId;
};

} // namespace Plume::Mob::Internal::Ads
