// What the SDK asks of a native ad implementation (the Android bridge or the
// simulated ads). Results come back later as AdsEvents, never as return values.
#pragma once

#include <string>

#include "game/ads/AdSlots.h"

namespace Plume::Mob::Internal::Ads {

class INativeAds {
public:
    virtual ~INativeAds() = default;

    virtual void Init(const AdSlots& adSlots) = 0;
    virtual std::string GetProviderName() = 0;
    virtual bool ShouldEnableAutoLoad() = 0;
    virtual void LoadRewardedVideoAd(const std::string& adId) = 0;
    virtual void ShowRewardedVideoAd(const std::string& adId) = 0;
    virtual void LoadInterstitialAd(const std::string& adId) = 0;
    virtual void ShowInterstitialAd() = 0;
    virtual void LoadFullscreenVideoAd(const std::string& adId) = 0;
    virtual void ShowFullscreenVideoAd() = 0;
    virtual void DisplayBannerAd(const std::string& adId, BannerAdPosition adPosition) = 0;
    virtual void RemoveBannerAd() = 0;
    virtual void ShowSplashAd(const std::string& adId) = 0;
};

} // namespace Plume::Mob::Internal::Ads
