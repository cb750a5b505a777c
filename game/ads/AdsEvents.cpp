/*
 * Gives each ad event a Raise function that forwards its arguments unchanged to the matching event
 * member. The functions are callable without an object, which lets the Android callback table
 * store them as plain pointers. They neither queue nor switch threads: handlers run wherever the
 * Raise function is called, and the callback route reaches the main thread by posting these calls
 * to MainThreadDispatcher. ClearAll works on the same set of events.
 */
#include "game/ads/AdsEvents.h"

namespace Plume::Mob::Internal::Ads {

// Reached from the OnPluginRewardedVideoLoaded route. The signature must stay in step with that
// route, which passes exactly one text.
void AdsEvents::RaiseRewardedVideoLoadedEvent(const std::string& adId) { OnRewardedVideoLoadedEvent.Raise(adId); }
// Raised apart from the closed event, so a listener that grants a reward should wait for this one
// and not take closing as proof.
void AdsEvents::RaiseRewardedVideoGotRewardEvent(const std::string& adId) { OnRewardedVideoGotRewardEvent.Raise(adId); }
void AdsEvents::RaiseRewardedVideoClosedEvent(const std::string& adId) { OnRewardedVideoClosedEvent.Raise(adId); }
void AdsEvents::RaiseRewardedVideoExpiredEvent(const std::string& adId) { OnRewardedVideoExpiredEvent.Raise(adId); }
// Failure events with an ad id carry the error second. It may be an empty text, because a null
// Java message is turned into one before it gets here.
void AdsEvents::RaiseRewardedVideoFailedToLoadEvent(const std::string& adId, const std::string& error) { OnRewardedVideoFailedToLoadEvent.Raise(adId, error); }
void AdsEvents::RaiseRewardedVideoFailedToPlayEvent(const std::string& adId, const std::string& error) { OnRewardedVideoFailedToPlayEvent.Raise(adId, error); }
void AdsEvents::RaiseInterstitialLoadedEvent(const std::string& adId) { OnInterstitialLoadedEvent.Raise(adId); }
void AdsEvents::RaiseInterstitialShownEvent(const std::string& adId) { OnInterstitialShownEvent.Raise(adId); }
void AdsEvents::RaiseInterstitialClickedEvent(const std::string& adId) { OnInterstitialClickedEvent.Raise(adId); }
void AdsEvents::RaiseInterstitialClosedEvent(const std::string& adId) { OnInterstitialClosedEvent.Raise(adId); }
void AdsEvents::RaiseInterstitialExpiredEvent(const std::string& adId) { OnInterstitialExpiredEvent.Raise(adId); }
// Interstitials have a single failure event, while rewarded and fullscreen videos tell a failed
// load from a failed play.
void AdsEvents::RaiseInterstitialFailedEvent(const std::string& adId, const std::string& error) { OnInterstitialFailedEvent.Raise(adId, error); }
void AdsEvents::RaiseFullscreenVideoLoadedEvent(const std::string& adId) { OnFullscreenVideoLoadedEvent.Raise(adId); }
void AdsEvents::RaiseFullscreenVideoClosedEvent(const std::string& adId) { OnFullscreenVideoClosedEvent.Raise(adId); }
void AdsEvents::RaiseFullscreenVideoExpiredEvent(const std::string& adId) { OnFullscreenVideoExpiredEvent.Raise(adId); }
void AdsEvents::RaiseFullscreenVideoFailedToLoadEvent(const std::string& adId, const std::string& error) { OnFullscreenVideoFailedToLoadEvent.Raise(adId, error); }
void AdsEvents::RaiseFullscreenVideoFailedToPlayEvent(const std::string& adId, const std::string& error) { OnFullscreenVideoFailedToPlayEvent.Raise(adId, error); }
void AdsEvents::RaiseBannerShownEvent(const std::string& adId) { OnBannerShownEvent.Raise(adId); }
void AdsEvents::RaiseBannerClickedEvent(const std::string& adId) { OnBannerClickedEvent.Raise(adId); }
void AdsEvents::RaiseBannerFailedEvent(const std::string& adId, const std::string& error) { OnBannerFailedEvent.Raise(adId, error); }
void AdsEvents::RaiseSplashCompletedEvent() { OnSplashCompletedEvent.Raise(); }
// Splash events carry no ad id; the only argument is the error text.
void AdsEvents::RaiseSplashFailedEvent(const std::string& error) { OnSplashFailedEvent.Raise(error); }

// Covers every event that has a Raise function above, 22 in all. A new event needs its own line
// here, or it would keep its state after a clear. Raises already queued in the dispatcher are not
// cancelled by this call and still run later against the cleared events.
void AdsEvents::ClearAll() {
    OnRewardedVideoLoadedEvent.Clear();
    OnRewardedVideoGotRewardEvent.Clear();
    OnRewardedVideoClosedEvent.Clear();
    OnRewardedVideoExpiredEvent.Clear();
    OnRewardedVideoFailedToLoadEvent.Clear();
    OnRewardedVideoFailedToPlayEvent.Clear();
    OnInterstitialLoadedEvent.Clear();
    OnInterstitialShownEvent.Clear();
    OnInterstitialClickedEvent.Clear();
    OnInterstitialClosedEvent.Clear();
    OnInterstitialExpiredEvent.Clear();
    OnInterstitialFailedEvent.Clear();
    OnFullscreenVideoLoadedEvent.Clear();
    OnFullscreenVideoClosedEvent.Clear();
    OnFullscreenVideoExpiredEvent.Clear();
    OnFullscreenVideoFailedToLoadEvent.Clear();
    OnFullscreenVideoFailedToPlayEvent.Clear();
    OnBannerShownEvent.Clear();
    OnBannerClickedEvent.Clear();
    OnBannerFailedEvent.Clear();
    OnSplashCompletedEvent.Clear();
    OnSplashFailedEvent.Clear();
}

} // namespace Plume::Mob::Internal::Ads
