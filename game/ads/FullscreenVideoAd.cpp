/*
 * Runs one full-screen video slot: it loads through the native side, shows on request and tells
 * the caller when playback is over. Results arrive as AdsEvents subscribed in the constructor, and
 * both a close and a playback failure end in Complete. That clears the loaded flag, calls the
 * completion callback and, with automatic loading on, starts the next load.
 */
#include "game/ads/FullscreenVideoAd.h"

#include "engine/core/Log.h"
#include "game/ads/PlumeAds.h"

namespace Plume::Mob::Internal::Ads {

FullscreenVideoAd::FullscreenVideoAd(std::shared_ptr<INativeAds> nativeAds, std::string adId)
    : LoadableAdUnit(std::move(nativeAds), std::move(adId)) {
    engine::Log::Info("[PlumeAds] Creating a fullscreen video for ad id ", _adId);
    // The log texts and subscriptions must be in place before the first load, which logs at once
    // and reports its result through those events.
    CacheLogs();
    RegisterEvents();
    StartFirstLoad();
}

void FullscreenVideoAd::CacheLogs() {
    const std::string& id = _adId;
    _logs.loading = "[PlumeAds] Loading fullscreen video for ad id " + id;
    _logs.loaded = "[PlumeAds] Fullscreen video ad for ad id " + id + " loaded";
    _showLog = "[PlumeAds] Showing fullscreen video for ad id " + id;
    _closeLog = "[PlumeAds] Fullscreen video for ad id " + id + " closed";
    _logs.expire = "[PlumeAds] Fullscreen video for ad id " + id + " expired";
    _logs.failToLoad = "[PlumeAds] Fullscreen video for ad id " + id + " failed to load";
    _failToPlayLog = "[PlumeAds] Fullscreen video for ad id " + id + " failed to play";
    _logs.destroying = "[PlumeAds] Destroying fullscreen video for ad id " + id;
}

void FullscreenVideoAd::RegisterEvents() {
    Subscribe(AdsEvents::OnFullscreenVideoLoadedEvent, [this] { HandleLoaded(); });
    Subscribe(AdsEvents::OnFullscreenVideoClosedEvent, [this] {
        engine::Log::Info(_closeLog);
        Complete();
    });
    Subscribe(AdsEvents::OnFullscreenVideoExpiredEvent, [this] { HandleExpired(); });
    Subscribe(AdsEvents::OnFullscreenVideoFailedToLoadEvent,
              [this](const std::string& error) { HandleFailedToLoad(error); });
    // A failed playback completes like a closed one, so a caller waiting on OnCompleted is not
    // left hanging.
    Subscribe(AdsEvents::OnFullscreenVideoFailedToPlayEvent, [this](const std::string& error) {
        engine::Log::Warning(_failToPlayLog);
        engine::Log::Warning(error);
        Complete();
    });
}

void FullscreenVideoAd::RequestLoad(INativeAds& nativeAds) { nativeAds.LoadFullscreenVideoAd(_adId); }

void FullscreenVideoAd::Show() {
    if (!_nativeAds) return;
    engine::Log::Info(_showLog);
    // Stays loaded while it plays: a second show only replaces the callback.
    _nativeAds->ShowFullscreenVideoAd();
}

void FullscreenVideoAd::Complete() {
    _loaded = false;
    // Moved out and cleared before the call, so the callback can set a new OnCompleted for another
    // show without it being wiped afterwards.
    std::function<void()> onCompleted = std::move(OnCompleted);
    OnCompleted = nullptr;
    if (onCompleted) onCompleted();
    if (PlumeAds::autoLoad) LoadAd();
}

void FullscreenVideoAd::Destroy() {
    LoadableAdUnit::Destroy();
    OnCompleted = nullptr;
}

} // namespace Plume::Mob::Internal::Ads
