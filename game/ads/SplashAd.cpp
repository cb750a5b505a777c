/*
 * Shows the splash slot and runs two follow-up actions when it ends. The constructor subscribes to
 * the splash events; completion, failure and a skipped first launch all pass through Finish, so
 * the caller's onComplete does not learn which of them happened. Destroy and the destructor share
 * UnregisterEvents.
 */
#include "game/ads/SplashAd.h"

#include <utility>

#include "engine/core/Log.h"
#include "game/ads/AdsEvents.h"
#include "game/ads/PlumeAnalytics.h"

namespace Plume::Mob::Internal::Ads {

SplashAd::SplashAd(std::shared_ptr<INativeAds> nativeAds, std::string adId, bool dontDisplayOnFirstLaunch)
    : _nativeAds(std::move(nativeAds)), _adId(std::move(adId)), _dontShowOnFirstLaunch(dontDisplayOnFirstLaunch) {
    engine::Log::Info("[PlumeAds] Creating a splash for ad id ", _adId);
    const std::string& id = _adId;
    _showLog = "[PlumeAds] Showing splash for ad id " + id;
    _completedLog = "[PlumeAds] Splash for ad id " + id + " completed";
    _failedLog = "[PlumeAds] Splash for ad id " + id + " failed";
    _destroyLog = "[PlumeAds] Destroying splash for ad id " + id;

    // Splash reports carry no ad id: nothing to filter.
    std::weak_ptr<int> life = _life;
    // The weak pointer expires with the unit's _life member, so a handler that outlives the unit
    // returns before it uses this.
    _completedId = AdsEvents::OnSplashCompletedEvent.Add([this, life] {
        if (!life.expired()) OnSplashCompleted();
    });
    _failedId = AdsEvents::OnSplashFailedEvent.Add([this, life](const std::string& error) {
        if (!life.expired()) OnSplashFailed(error);
    });
}

SplashAd::~SplashAd() { UnregisterEvents(); }

void SplashAd::Show() {
    // A launch count of 0 or 1 is skipped when the flag is set; from 2 on the splash is shown.
    if (_dontShowOnFirstLaunch && Plume::Mob::PlumeAnalytics::GetAppLaunchCount() <= 1) {
        engine::Log::Info(SKIP_FIRST_LAUNCH_LOG);
        // Completes inside Show itself, so the unit may already be gone when this returns; the
        // method must leave at once.
        OnSplashCompleted();
        return;
    }
    if (!_nativeAds) return;
    engine::Log::Info(_showLog);
    _nativeAds->ShowSplashAd(_adId);
}

void SplashAd::OnSplashCompleted() {
    engine::Log::Info(_completedLog);
    Finish();
}

void SplashAd::OnSplashFailed(const std::string& error) {
    engine::Log::Warning(_failedLog);
    engine::Log::Warning(error);
    Finish();
}

void SplashAd::Finish() {
    // Both actions are moved to locals before either runs, so the clean-up still runs if
    // onComplete calls Destroy, which empties the members.
    std::function<void()> complete = std::move(onComplete);
    onComplete = nullptr;
    std::function<void()> cleanup = std::move(cleanupAction);
    cleanupAction = nullptr;
    if (complete) complete();
    // The clean-up may destroy this unit: nothing touches it afterwards.
    if (cleanup) cleanup();
}

void SplashAd::Destroy() {
    engine::Log::Info(_destroyLog);
    UnregisterEvents();
    onComplete = nullptr;
    cleanupAction = nullptr;
    _nativeAds.reset();
}

void SplashAd::UnregisterEvents() {
    // The exchange leaves 0, the initial value, so a destructor that runs after Destroy does not
    // pass an old id again.
    AdsEvents::OnSplashCompletedEvent.Remove(std::exchange(_completedId, 0));
    AdsEvents::OnSplashFailedEvent.Remove(std::exchange(_failedId, 0));
}

} // namespace Plume::Mob::Internal::Ads
