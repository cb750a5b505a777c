/*
 * Carries the load cycle shared by the ad units: request, loaded or failed, retry, and reload on
 * expiry. A unit's event handlers call the Handle methods, which update the flag, notify the
 * callbacks and, under automatic loading, lead back to LoadAd. Destroy breaks the cycle by
 * dropping the subscriptions and the native side.
 */
#include "game/ads/LoadableAdUnit.h"

#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "game/ads/PlumeAds.h"
#include "game/ads/PlumeMobBehaviour.h"

namespace Plume::Mob::Internal::Ads {

LoadableAdUnit::LoadableAdUnit(std::shared_ptr<INativeAds> nativeAds, std::string adId)
    : _nativeAds(std::move(nativeAds)), _adId(std::move(adId)) {
    _loadingAction = Bound(&LoadableAdUnit::LoadAd);
}

LoadableAdUnit::~LoadableAdUnit() { UnregisterEvents(); }

std::function<void()> LoadableAdUnit::Bound(void (LoadableAdUnit::*fn)()) { return Bound<LoadableAdUnit>(fn); }

void LoadableAdUnit::StartFirstLoad() {
    if (PlumeAds::autoLoad) LoadAd();
}

void LoadableAdUnit::LoadAd() {
    // A retry that fires after Destroy() finds no native side and stops.
    if (!_nativeAds) return;
    engine::Log::Info(_logs.loading);
    _loaded = false;
    RequestLoad(*_nativeAds);
}

void LoadableAdUnit::HandleLoaded() {
    engine::Log::Info(_logs.loaded);
    _loaded = true;
    if (OnAdLoaded) OnAdLoaded();
}

// The retry is scheduled before OnAdFailed runs, so a callback that destroys the unit is harmless:
// the retry later finds no native side. Each wait object is made at its first use and reused by
// later failures.
void LoadableAdUnit::HandleFailedToLoad(const std::string& error) {
    engine::Log::Warning(_logs.failToLoad);
    engine::Log::Warning(error);
    if (PlumeAds::autoLoad) {
        const DelayWait* wait;
        if (engine::App::InternetReachability() != engine::Reachability::NotReachable) {
            if (!_retryWait) _retryWait.emplace(RETRY_SECONDS);
            wait = &*_retryWait;
        } else {
            engine::Log::Warning(NO_NETWORK_LOG);
            if (!_retryNoNetworkWait) _retryNoNetworkWait.emplace(RETRY_NO_NETWORK_SECONDS);
            wait = &*_retryNoNetworkWait;
        }
        PlumeMobBehaviour::InvokeAfter(_loadingAction, *wait);
    }
    if (OnAdFailed) OnAdFailed();
}

void LoadableAdUnit::HandleExpired() {
    engine::Log::Info(_logs.expire);
    if (PlumeAds::autoLoad) LoadAd();
}

void LoadableAdUnit::Destroy() {
    engine::Log::Info(_logs.destroying);
    UnregisterEvents();
    OnAdLoaded = nullptr;
    OnAdFailed = nullptr;
    _nativeAds.reset();
}

// Clearing the list makes a second call do nothing, as when the destructor follows Destroy().
void LoadableAdUnit::UnregisterEvents() {
    for (auto& unsubscribe : _unsubscribers) unsubscribe();
    _unsubscribers.clear();
}

} // namespace Plume::Mob::Internal::Ads
