// Ad unit of the banner slot: no loaded state, no autoload; OnAdShown runs once per show.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ads/AdSlots.h"
#include "game/ads/INativeAds.h"

namespace Plume::Mob::Internal::Ads {

// Owner-facing side of a banner: set the callbacks, then call Show, since a report may arrive
// while Show is still running. The constructor subscribes and the destructor unsubscribes.
class BannerAd final {
public:
    BannerAd(std::shared_ptr<INativeAds> nativeAds, std::string adId);
    ~BannerAd();
    // The subscribed handlers capture this, so a copy would receive no reports of its own.
    BannerAd(const BannerAd&) = delete;
    BannerAd& operator=(const BannerAd&) = delete;

    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFailed;
    std::function<void()> OnAdShown;

    void Show(BannerAdPosition position);
    void Hide();
    void Destroy();

private:
    void OnBannerShown(const std::string& adId);
    void OnBannerClicked(const std::string& adId);
    void OnBannerFailed(const std::string& adId, const std::string& error);
    void UnregisterEvents();

    std::shared_ptr<INativeAds> _nativeAds;
    std::string _adId;
    std::string _showLog, _isShownLog, _hideLog, _clickLog, _failLog, _destroyLog;
    // Serves purely as a lifetime token; the number it holds is never read.
    std::shared_ptr<int> _life = std::make_shared<int>(0);
    std::uint64_t _shownId = 0, _clickedId = 0, _failedId = 0;
};

} // namespace Plume::Mob::Internal::Ads
