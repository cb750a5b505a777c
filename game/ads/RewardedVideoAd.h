// Ad unit of one rewarded video slot: reports true once when the reward event
// arrives, false when the video closes or fails without it; unloaded from Show().
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/ads/LoadableAdUnit.h"

namespace Plume::Mob::Internal::Ads {

class RewardedVideoAd final : public LoadableAdUnit {
public:
    RewardedVideoAd(std::shared_ptr<INativeAds> nativeAds, std::string adId);

    std::function<void(bool)> OnCompleted;

    void Show();
    void Destroy() override;

private:
    void RequestLoad(INativeAds& nativeAds) override;
    void CacheLogs();
    void RegisterEvents();
    void Complete(bool success);

    std::string _showLog, _getRewardLog, _closeLog, _failToPlayLog;
};

} // namespace Plume::Mob::Internal::Ads
