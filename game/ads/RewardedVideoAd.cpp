/*
 * Connects one rewarded video slot to the ads events and turns the outcome of a show into a single
 * call of OnCompleted. The constructor prepares the log texts, subscribes and then starts the
 * first load; loading itself runs through the LoadableAdUnit base, which calls back into
 * RequestLoad. Reward, close and play failure all end in Complete, which reports and then prepares
 * the next load.
 */
#include "game/ads/RewardedVideoAd.h"

#include "engine/core/Log.h"
#include "game/ads/PlumeAds.h"

namespace Plume::Mob::Internal::Ads {

RewardedVideoAd::RewardedVideoAd(std::shared_ptr<INativeAds> nativeAds, std::string adId)
    : LoadableAdUnit(std::move(nativeAds), std::move(adId)) {
    engine::Log::Info("[PlumeAds] Creating a rewarded video for ad id ", _adId);
    CacheLogs();
    // Subscribed before the first load starts, so that a report of that load finds its handler.
    RegisterEvents();
    StartFirstLoad();
}

void RewardedVideoAd::CacheLogs() {
    const std::string& id = _adId;
    _logs.loading = "[PlumeAds] Loading rewarded video for ad id " + id;
    _logs.loaded = "[PlumeAds] Rewarded video ad for ad id " + id + " loaded";
    _showLog = "[PlumeAds] Showing rewarded video for ad id " + id;
    _getRewardLog = "[PlumeAds] Rewarded video ad for ad id " + id + " did get reward";
    _closeLog = "[PlumeAds] Rewarded video for ad id " + id + " closed";
    _logs.expire = "[PlumeAds] Rewarded video for ad id " + id + " expired";
    _logs.failToLoad = "[PlumeAds] Rewarded video for ad id " + id + " failed to load";
    _failToPlayLog = "[PlumeAds] Rewarded video for ad id " + id + " failed to play";
    _logs.destroying = "[PlumeAds] Destroying rewarded video for ad id " + id;
}

void RewardedVideoAd::RegisterEvents() {
    Subscribe(AdsEvents::OnRewardedVideoLoadedEvent, [this] { HandleLoaded(); });
    Subscribe(AdsEvents::OnRewardedVideoGotRewardEvent, [this] {
        engine::Log::Info(_getRewardLog);
        Complete(true);
    });
    Subscribe(AdsEvents::OnRewardedVideoClosedEvent, [this] {
        engine::Log::Info(_closeLog);
        Complete(false);
    });
    Subscribe(AdsEvents::OnRewardedVideoExpiredEvent, [this] { HandleExpired(); });
    Subscribe(AdsEvents::OnRewardedVideoFailedToLoadEvent,
              [this](const std::string& error) { HandleFailedToLoad(error); });
    Subscribe(AdsEvents::OnRewardedVideoFailedToPlayEvent, [this](const std::string& error) {
        engine::Log::Warning(_failToPlayLog);
        engine::Log::Warning(error);
        Complete(false);
    });
}

void RewardedVideoAd::RequestLoad(INativeAds& nativeAds) { nativeAds.LoadRewardedVideoAd(_adId); }

void RewardedVideoAd::Show() {
    // Without native ads nothing is shown and OnCompleted is neither called nor cleared.
    if (!_nativeAds) return;
    engine::Log::Info(_showLog);
    _nativeAds->ShowRewardedVideoAd(_adId);
    _loaded = false;
}

// For a watched video, the reward event calls the handler with true and empties OnCompleted; the
// close event that follows then finds no handler, so its false is not reported.
void RewardedVideoAd::Complete(bool success) {
    // Cleared before the call: the reward and the close of one show report once.
    std::function<void(bool)> onCompleted = std::move(OnCompleted);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    OnCompleted = nullptr;
    if (onCompleted) onCompleted(success);
    if (PlumeAds::autoLoad)
        LoadAd();
    else
        _loaded = false;
}

void RewardedVideoAd::Destroy() {
    LoadableAdUnit::Destroy();
    // Drops the handler along with whatever it captured.
    OnCompleted = nullptr;
}

} // namespace Plume::Mob::Internal::Ads
