// Ad unit of the full-screen video slot; stays loaded while the video plays, so
// a second show during playback only replaces the completion callback.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/ads/LoadableAdUnit.h"

namespace Plume::Mob::Internal::Ads {

class FullscreenVideoAd final : public LoadableAdUnit {
public:
    FullscreenVideoAd(std::shared_ptr<INativeAds> nativeAds, std::string adId);

    std::function<void()> OnCompleted;

    void Show();
    void Destroy() override;

private:
    void RequestLoad(INativeAds& nativeAds) override;
    void CacheLogs();
    void RegisterEvents();
    void Complete();

    std::string _showLog, _closeLog, _failToPlayLog;
};

} // namespace Plume::Mob::Internal::Ads
