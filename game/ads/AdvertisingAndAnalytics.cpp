#include "game/ads/AdvertisingAndAnalytics.h"

#include <exception>

#include "engine/core/Log.h"
#include "game/ads/PlumeMob.h"
#include "game/ads/UmengControl.h"

namespace game {

void AdvertisingAndAnalytics::InitAdvertising() {
    // The SDK throws its start-up errors (missing settings, an unsupported provider);
    // the game then runs on without ads, and there is no splash and no "SplashAd".
    try {
        PlumeMob::Init();
        if (PlumeMob::IsSplashAdAvailable()) {
            PlumeMob::ShowSplashAd(SplashAdComplete, true);
            // Sent whenever a splash slot exists, also when the splash skips the first launch.
            UmengControl::Event("SplashAd");
        }
    } catch (const std::exception& error) {
        engine::Log::Error("AdvertisingAndAnalytics: the ads SDK did not start: ", error.what());
    } catch (...) {
        engine::Log::Error("AdvertisingAndAnalytics: the ads SDK did not start: unknown error");
    }
}

void AdvertisingAndAnalytics::ShowRewardedVideoAd(const std::string& adName, std::function<void(bool)> onComplete) {
    if (!PlumeMob::IsRewardedVdieoAdAvailable(0)) return;
    OnComplete = std::move(onComplete);
    AdName = adName;
    PlumeMob::ShowRewardedVideoAd(0, RewardedVideoComplete);
}

void AdvertisingAndAnalytics::ShowFullscreenVideoAd(const std::string& adName) {
    if (!PlumeMob::IsFullscreenVideoAdAvailable()) return;
    // Named before the show, so the event carries this name even if the video ends inside the call.
    AdName = adName;
    PlumeMob::ShowFullscreenVideoAd(FullscreenVideoComplete);
}

void AdvertisingAndAnalytics::SplashAdComplete() {}

void AdvertisingAndAnalytics::RewardedVideoComplete(bool success) {
    UmengControl::Event(AdName, success ? "True" : "False");
    // A copy: the callback may start the next request, which replaces OnComplete.
    if (auto callback = OnComplete) callback(success);
}

void AdvertisingAndAnalytics::FullscreenVideoComplete() { UmengControl::Event(AdName, "FullscreenVideoAd"); }

} // namespace game
