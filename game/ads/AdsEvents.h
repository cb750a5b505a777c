// The hub through which a native ad implementation reports to the ad units.
// Subscribing and unsubscribing are safe from any thread; raising happens on the
// main thread (the Android bridge posts its reports through MainThreadDispatcher).
#pragma once

#include <string>

#include "game/ads/AtomicEvent.h"

namespace Plume::Mob::Internal::Ads {

// Connects the code that shows ads with the ad units waiting for the outcome, through static
// events and matching raise methods, so neither side needs a pointer to the other. A listener adds
// a handler, keeps the returned id and must remove it before the state its handler uses goes away.
// Reports mostly carry the ad id because one event can serve several units; a unit compares it
// with its own id and ignores the rest. Nothing is queued, so a report raised before a listener
// subscribes is lost to it.
class AdsEvents {
public:
    using AdIdEvent = AtomicEvent<const std::string&>;           // adId
    using AdIdErrorEvent = AtomicEvent<const std::string&, const std::string&>; // adId, error
    using ErrorEvent = AtomicEvent<const std::string&>;          // error

    // There is nothing to construct: the subscriber lists live in the static members, which need
    // no run-time initialisation and can therefore take subscriptions from other static
    // initialisers.
    AdsEvents() = delete;
    static inline AdIdEvent OnRewardedVideoLoadedEvent;
    // Reward and close are separate reports. The dummy provider answers a successful rewarded
    // video with this event alone, so a listener can't count on a close to follow.
    static inline AdIdEvent OnRewardedVideoGotRewardEvent;
    static inline AdIdEvent OnRewardedVideoClosedEvent;
    static inline AdIdEvent OnRewardedVideoExpiredEvent;
    // Rewarded and full-screen videos report load and play failures through separate events;
    // interstitials and banners have a single failure event.
    static inline AdIdErrorEvent OnRewardedVideoFailedToLoadEvent;
    static inline AdIdErrorEvent OnRewardedVideoFailedToPlayEvent;
    static inline AdIdEvent OnInterstitialLoadedEvent;
    static inline AdIdEvent OnInterstitialShownEvent;
    static inline AdIdEvent OnInterstitialClickedEvent;
    static inline AdIdEvent OnInterstitialClosedEvent;
    static inline AdIdEvent OnInterstitialExpiredEvent;
    static inline AdIdErrorEvent OnInterstitialFailedEvent;
    static inline AdIdEvent OnFullscreenVideoLoadedEvent;
    static inline AdIdEvent OnFullscreenVideoClosedEvent;
    static inline AdIdEvent OnFullscreenVideoExpiredEvent;
    static inline AdIdErrorEvent OnFullscreenVideoFailedToLoadEvent;
    static inline AdIdErrorEvent OnFullscreenVideoFailedToPlayEvent;
    static inline AdIdEvent OnBannerShownEvent;
    static inline AdIdEvent OnBannerClickedEvent;
    static inline AdIdErrorEvent OnBannerFailedEvent;
    // Splash reports carry no ad id, so listeners can't filter them by slot.
    static inline AtomicEvent<> OnSplashCompletedEvent;
    static inline ErrorEvent OnSplashFailedEvent;

    // The id is passed by reference and may belong to the caller, so a handler that needs it after
    // returning must copy it.
    static void RaiseRewardedVideoLoadedEvent(const std::string& adId);
    static void RaiseRewardedVideoGotRewardEvent(const std::string& adId);
    static void RaiseRewardedVideoClosedEvent(const std::string& adId);
    static void RaiseRewardedVideoExpiredEvent(const std::string& adId);
    static void RaiseRewardedVideoFailedToLoadEvent(const std::string& adId, const std::string& error);
    static void RaiseRewardedVideoFailedToPlayEvent(const std::string& adId, const std::string& error);
    static void RaiseInterstitialLoadedEvent(const std::string& adId);
    static void RaiseInterstitialShownEvent(const std::string& adId);
    static void RaiseInterstitialClickedEvent(const std::string& adId);
    static void RaiseInterstitialClosedEvent(const std::string& adId);
    static void RaiseInterstitialExpiredEvent(const std::string& adId);
    static void RaiseInterstitialFailedEvent(const std::string& adId, const std::string& error);
    static void RaiseFullscreenVideoLoadedEvent(const std::string& adId);
    static void RaiseFullscreenVideoClosedEvent(const std::string& adId);
    static void RaiseFullscreenVideoExpiredEvent(const std::string& adId);
    static void RaiseFullscreenVideoFailedToLoadEvent(const std::string& adId, const std::string& error);
    static void RaiseFullscreenVideoFailedToPlayEvent(const std::string& adId, const std::string& error);
    static void RaiseBannerShownEvent(const std::string& adId);
    static void RaiseBannerClickedEvent(const std::string& adId);
    static void RaiseBannerFailedEvent(const std::string& adId, const std::string& error);
    static void RaiseSplashCompletedEvent();
    static void RaiseSplashFailedEvent(const std::string& error);

    // Drops every subscription of every event (tests).
    static void ClearAll();
};

} // namespace Plume::Mob::Internal::Ads
