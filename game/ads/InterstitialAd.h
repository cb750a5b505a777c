// Ad unit of the interstitial slot. A show that the native side does not report
// as displayed within 5 seconds is completed by the unit itself.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/ads/LoadableAdUnit.h"

namespace Plume::Mob::Internal::Ads {

class InterstitialAd final : public LoadableAdUnit {
public:
    static constexpr float SHOW_TIMEOUT_SECONDS = 5.0f;
    static constexpr const char* SHOW_TIMEOUT_LOG = "Intersitial show timeout. Force to complete the Interstitial.";

    InterstitialAd(std::shared_ptr<INativeAds> nativeAds, std::string adId);

    std::function<void()> OnCompleted;
    std::function<void()> OnAdClicked;

    void Show();
    void Destroy() override;

private:
    void RequestLoad(INativeAds& nativeAds) override;
    void CacheLogs();
    void RegisterEvents();
    void Complete();
    void ShowTimeoutCheck();

    bool _shown = false;
    std::function<void()> _timeoutCheckAction;
    DelayWait _timeoutWait{SHOW_TIMEOUT_SECONDS};
    std::string _showLog, _isShownLog, _clickLog, _closeLog;
};

} // namespace Plume::Mob::Internal::Ads
