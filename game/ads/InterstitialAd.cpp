/*
 * Runs one interstitial slot, from loading to showing to completion. A show ends in Complete
 * either through the closed event or through a delayed check that finds no shown event has
 * arrived. Complete hands control back to the caller and then reloads or marks the slot empty.
 */
#include "game/ads/InterstitialAd.h"

#include "engine/core/Log.h"
#include "game/ads/PlumeAds.h"
#include "game/ads/PlumeMobBehaviour.h"

namespace Plume::Mob::Internal::Ads {

InterstitialAd::InterstitialAd(std::shared_ptr<INativeAds> nativeAds, std::string adId)
    : LoadableAdUnit(std::move(nativeAds), std::move(adId)) {
    engine::Log::Info("[PlumeAds] Creating an interstitial for ad id ", _adId);
    // Kept as a member so each show can schedule the same action; it does nothing once the unit
    // has been destructed.
    _timeoutCheckAction = Bound(&InterstitialAd::ShowTimeoutCheck);
    CacheLogs();
    RegisterEvents();
    StartFirstLoad();
}

void InterstitialAd::CacheLogs() {
    const std::string& id = _adId;
    _logs.loading = "[PlumeAds] Loading interstitial for ad id " + id;
    _logs.loaded = "[PlumeAds] Interstitial ad for ad id " + id + " loaded";
    _showLog = "[PlumeAds] Showing interstitial for ad id " + id;
    _isShownLog = "[PlumeAds] Interstitial for ad id " + id + " displayed";
    _clickLog = "[PlumeAds] Interstitial ad for ad id " + id + " clicked";
    _closeLog = "[PlumeAds] Interstitial for ad id " + id + " closed";
    _logs.expire = "[PlumeAds] Interstitial for ad id " + id + " expired";
    _logs.failToLoad = "[PlumeAds] Interstitial for ad id " + id + " failed to load";
    _logs.destroying = "[PlumeAds] Destroying interstitial for ad id " + id;
}

void InterstitialAd::RegisterEvents() {
    Subscribe(AdsEvents::OnInterstitialLoadedEvent, [this] { HandleLoaded(); });
    Subscribe(AdsEvents::OnInterstitialShownEvent, [this] {
        engine::Log::Info(_isShownLog);
        _shown = true;
    });
    Subscribe(AdsEvents::OnInterstitialClickedEvent, [this] {
        engine::Log::Info(_clickLog);
        if (OnAdClicked) OnAdClicked();
    });
    Subscribe(AdsEvents::OnInterstitialClosedEvent, [this] {
        engine::Log::Info(_closeLog);
        Complete();
    });
    Subscribe(AdsEvents::OnInterstitialExpiredEvent, [this] { HandleExpired(); });
    // The interstitial's one failure event is a failed load; a show that fails completes by time-out.
    Subscribe(AdsEvents::OnInterstitialFailedEvent, [this](const std::string& error) { HandleFailedToLoad(error); });
}

void InterstitialAd::RequestLoad(INativeAds& nativeAds) { nativeAds.LoadInterstitialAd(_adId); }

void InterstitialAd::Show() {
    if (!_nativeAds) return;
    engine::Log::Info(_showLog);
    // Cleared before the native call, since the flag is still true from an earlier displayed show
    // and would make the time-out check pass wrongly. Clearing it afterwards could erase a shown
    // event raised during the call.
    _shown = false;
    _nativeAds->ShowInterstitialAd();
    PlumeMobBehaviour::InvokeAfter(_timeoutCheckAction, _timeoutWait);
}

// If the shown event comes after 2 seconds, the check at 5 seconds returns and completion is left
// to the closed event. Without one, it completes here and the caller can go on.
void InterstitialAd::ShowTimeoutCheck() {
    if (_shown) return;
    engine::Log::Warning(SHOW_TIMEOUT_LOG);
    Complete();
}

void InterstitialAd::Complete() {
    // The callback is detached before it runs, so one that it assigns for a following show
    // survives.
    std::function<void()> onCompleted = std::move(OnCompleted);
    OnCompleted = nullptr;
    if (onCompleted) onCompleted();
    // LoadAd clears the loaded flag itself, so only the other branch has to.
    if (PlumeAds::autoLoad)
        LoadAd();
    else
        _loaded = false;
}

void InterstitialAd::Destroy() {
    LoadableAdUnit::Destroy();
    OnCompleted = nullptr;
    OnAdClicked = nullptr;
}

} // namespace Plume::Mob::Internal::Ads
