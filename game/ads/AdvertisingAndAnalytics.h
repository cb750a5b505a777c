// The game's only entry to advertising: starts the ads SDK, shows the start-up
// splash and offers the screens a rewarded and a full-screen video by name; the
// name goes out as an analytics event when the video ends.
#pragma once

#include <functional>
#include <string>

namespace game {

class AdvertisingAndAnalytics {
public:
    // Start hook: the SDK start-up, then the splash when a splash slot exists. A
    // start-up error of the SDK is logged and ends it before the splash.
    static void InitAdvertising();

    // Does nothing (no callback, no event) when no rewarded video is loaded;
    // otherwise the callback runs on the main thread, one frame later at the earliest.
    static void ShowRewardedVideoAd(const std::string& adName, std::function<void(bool)> onComplete);
    static void ShowFullscreenVideoAd(const std::string& adName);

private:
    static void SplashAdComplete();
    static void RewardedVideoComplete(bool success);
    static void FullscreenVideoComplete();

    // The one request in flight; a new request replaces it, nothing clears it.
    static inline std::function<void(bool)> OnComplete;
    static inline std::string AdName;
};

} // namespace game
