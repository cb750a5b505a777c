/*
 * Ties one banner id to the native ads object and to the shared banner events. Show and Hide go
 * out to the native side; its reports come back through AdsEvents, are filtered by id and reach
 * the owner's callbacks. Destroy ends both directions for good, after which Show and Hide do
 * nothing.
 */
#include "game/ads/BannerAd.h"

#include "engine/core/Log.h"
#include "game/ads/AdsEvents.h"

namespace Plume::Mob::Internal::Ads {

BannerAd::BannerAd(std::shared_ptr<INativeAds> nativeAds, std::string adId)
    : _nativeAds(std::move(nativeAds)), _adId(std::move(adId)) {
    engine::Log::Info("[PlumeAds] Creating a banner for ad id ", _adId);
    const std::string& id = _adId;
    _showLog = "[PlumeAds] Showing banner for ad id " + id;
    _isShownLog = "[PlumeAds] Banner ad for ad id " + id + " displayed";
    _hideLog = "[PlumeAds] Hiding banner for ad id " + id;
    _clickLog = "[PlumeAds] Banner ad for ad id " + id + " did get clicked";
    _failLog = "[PlumeAds] Banner ad for ad id " + id + " failed to load";
    _destroyLog = "[PlumeAds] Destroying banner for ad id " + id;

    // A raise walks the list it read at its start, so a handler may still be called after Remove.
    // The weak token expires with the banner and keeps such a late call from touching a dead
    // object.
    std::weak_ptr<int> life = _life;
    _shownId = AdsEvents::OnBannerShownEvent.Add([this, life](const std::string& adId) {
        if (!life.expired()) OnBannerShown(adId);
    });
    _clickedId = AdsEvents::OnBannerClickedEvent.Add([this, life](const std::string& adId) {
        if (!life.expired()) OnBannerClicked(adId);
    });
    _failedId = AdsEvents::OnBannerFailedEvent.Add([this, life](const std::string& adId, const std::string& error) {
        if (!life.expired()) OnBannerFailed(adId, error);
    });
}

BannerAd::~BannerAd() { UnregisterEvents(); }

void BannerAd::Show(BannerAdPosition position) {
    if (!_nativeAds) return;
    engine::Log::Info(_showLog);
    _nativeAds->DisplayBannerAd(_adId, position);
}

void BannerAd::Hide() {
    if (!_nativeAds) return;
    engine::Log::Info(_hideLog);
    // The call takes no id, so it concerns whatever banner the native side is displaying.
    _nativeAds->RemoveBannerAd();
}

void BannerAd::OnBannerShown(const std::string& adId) {
    if (adId != _adId) return;
    engine::Log::Info(_isShownLog);
    // Once per ShowBanner: a repeated report for the same display calls nobody.
    std::function<void()> onShown = std::move(OnAdShown);
    // A moved-from std::function has an unspecified state, hence the explicit reset. It comes
    // before the call so that a callback may set a new OnAdShown without losing it.
    OnAdShown = nullptr;
    if (onShown) onShown();
}

void BannerAd::OnBannerClicked(const std::string& adId) {
    if (adId != _adId) return;
    engine::Log::Info(_clickLog);
    // Unlike OnAdShown, this callback stays set, since one display can be clicked repeatedly.
    if (OnAdClicked) OnAdClicked();
}

void BannerAd::OnBannerFailed(const std::string& adId, const std::string& error) {
    if (adId != _adId) return;
    engine::Log::Warning(_failLog);
    engine::Log::Warning(error);
    if (OnAdFailed) OnAdFailed();
}

void BannerAd::Destroy() {
    engine::Log::Info(_destroyLog);
    UnregisterEvents();
    OnAdClicked = nullptr;
    OnAdFailed = nullptr;
    OnAdShown = nullptr;
    _nativeAds.reset();
}

// Swapping each id for 0 makes a second run harmless: after Destroy, the destructor removes id 0,
// which Remove ignores.
void BannerAd::UnregisterEvents() {
    AdsEvents::OnBannerShownEvent.Remove(std::exchange(_shownId, 0));
    AdsEvents::OnBannerClickedEvent.Remove(std::exchange(_clickedId, 0));
    AdsEvents::OnBannerFailedEvent.Remove(std::exchange(_failedId, 0));
}

} // namespace Plume::Mob::Internal::Ads
