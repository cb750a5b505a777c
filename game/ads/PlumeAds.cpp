/*
 * Turns the slot settings into a native implementation and its ad units, then routes availability
 * and show calls to them. Init() first starts the native side, which also sets autoLoad, then
 * builds the units on it, and then either reports at once or parks the callback until the server
 * config reply. The state is static and shared by the methods; a null unit stands for a slot
 * without an id, or a splash already cleaned up. A show call that meets a null unit still answers
 * its callback, so the caller's flow goes on.
 */
#include "game/ads/PlumeAds.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "game/ads/AdsServerConfig.h"
#include "game/ads/BannerAd.h"
#include "game/ads/FullscreenVideoAd.h"
#include "game/ads/InterstitialAd.h"
#include "game/ads/NativeAdsFactory.h"
#include "game/ads/PlumeMobException.h"
#include "game/ads/RewardedVideoAd.h"
#include "game/ads/SplashAd.h"

namespace Plume::Mob {

using namespace Internal::Ads;

bool PlumeAds::s_inited = false;
std::function<void()> PlumeAds::s_onInited;
std::shared_ptr<INativeAds> PlumeAds::s_nativeAds;
std::vector<std::unique_ptr<RewardedVideoAd>> PlumeAds::s_rewardedVideoAds;
std::unique_ptr<InterstitialAd> PlumeAds::s_interstitialAd;
std::unique_ptr<FullscreenVideoAd> PlumeAds::s_fullscreenVideoAd;
std::unique_ptr<BannerAd> PlumeAds::s_bannerAd;
std::unique_ptr<SplashAd> PlumeAds::s_splashAd;

void PlumeAds::Init(const std::optional<AdSlots>& adSlots, std::function<void()> onInited) {
    if (!adSlots) throw PlumeMobException("AdSlots is null!");
    // Without a provider the facade counts as initialised but has no native side: no units are
    // made and IsEnabled() stays false.
    if (adSlots->Provider == ProviderType::None) {
        s_inited = true;
        if (onInited) onInited();
        return;
    }
    // Kept only once its Init has passed: a failed native start leaves no implementation behind.
    s_nativeAds = CreateNativeAds(*adSlots);
    try {
        MakeUnits(*adSlots);
    } catch (...) {
        // A wrapper call that throws while the first loads go out: nothing half-made stays.
        ResetUnits();
        throw;
    }

    if (adSlots->UseConfigOnServer && AdsServerConfig::ShouldCheckServerConfig()) {
        // Stored before the request goes out, so a reply that arrives during the call already
        // finds it.
        s_onInited = std::move(onInited);
        AdsServerConfig::CheckServerConfig(&PlumeAds::OnServerConfigResponse);
    } else if (onInited) {
        onInited();
    }
    s_inited = true;
}

void PlumeAds::MakeUnits(const AdSlots& adSlots) {
    const std::vector<std::string>& ids = adSlots.RewardVideoAdIds;
    // An empty first id means no rewarded slots at all: {"", "b"} makes none. Otherwise the array
    // keeps one entry per id, so {"a", "", "c"} gives three entries with a null at index 1, and
    // callers' indexes keep matching the settings.
    if (!ids.empty() && !ids.front().empty()) {
        s_rewardedVideoAds.clear();
        s_rewardedVideoAds.resize(ids.size());
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (!ids[i].empty()) s_rewardedVideoAds[i] = std::make_unique<RewardedVideoAd>(s_nativeAds, ids[i]);
    }
    if (!adSlots.InterstitialAdId.empty())
        s_interstitialAd = std::make_unique<InterstitialAd>(s_nativeAds, adSlots.InterstitialAdId);
    if (!adSlots.FullscreenVideoAdId.empty())
        s_fullscreenVideoAd = std::make_unique<FullscreenVideoAd>(s_nativeAds, adSlots.FullscreenVideoAdId);
    if (!adSlots.BannerAdId.empty()) s_bannerAd = std::make_unique<BannerAd>(s_nativeAds, adSlots.BannerAdId);
    if (!adSlots.SplashAdId.empty())
        s_splashAd =
            std::make_unique<SplashAd>(s_nativeAds, adSlots.SplashAdId, adSlots.DontDisplaySplashOnFirstLaunch);
}

// Drops the units before the facade's hold on the native implementation they were made with. The
// autoLoad and activeOnServer switches are left as they are.
void PlumeAds::ResetUnits() {
    s_rewardedVideoAds.clear();
    s_interstitialAd.reset();
    s_fullscreenVideoAd.reset();
    s_bannerAd.reset();
    s_splashAd.reset();
    s_nativeAds.reset();
}

std::shared_ptr<INativeAds> PlumeAds::CreateNativeAds(const AdSlots& adSlots) {
    std::shared_ptr<INativeAds> nativeAds = NativeAdsFactory::Create();
    if (!nativeAds) throw PlumeMobException("No native ads implementation for provider " +
                                            ProviderTypeName(adSlots.Provider));
    // Init() comes before the autoload question, so if it throws, autoLoad keeps its old value. On
    // success the switch is set before MakeUnits() builds the first unit.
    nativeAds->Init(adSlots);
    autoLoad = nativeAds->ShouldEnableAutoLoad();
    engine::Log::Info("[PlumeAds] Init ads with provider ", nativeAds->GetProviderName(),
                      ", autoload: ", autoLoad ? "True" : "False");
    return nativeAds;
}

void PlumeAds::OnServerConfigResponse(std::shared_ptr<ConfigResponse> response) {
    // A null response changes no settings, but start-up still completes below.
    if (response) AdsServerConfig::ApplyServerConfig(*response);
    // Taken out of the static before it is called, so a second response finds nothing to run. The
    // explicit null is needed because a moved-from std::function is left in an unspecified state.
    std::function<void()> onInited = std::move(s_onInited);
    s_onInited = nullptr;
    if (onInited) onInited();
}

bool PlumeAds::IsEnabled() { return activeOnServer && s_nativeAds != nullptr; }

bool PlumeAds::IsRewardedVideoAvailable(std::int32_t index) {
    // A bad index just counts as unavailable here, whereas ShowRewardedVideo() throws for it once
    // there are slots.
    if (index < 0 || static_cast<std::size_t>(index) >= s_rewardedVideoAds.size()) return false;
    const auto& unit = s_rewardedVideoAds[static_cast<std::size_t>(index)];
    return unit && unit->IsLoaded();
}

void PlumeAds::ShowRewardedVideo(std::int32_t index, std::function<void(bool)> onComplete) {
    // Checked before the index range: with no slots, any index, even -1, completes with false.
    // With two slots, index 2 or -1 throws instead.
    if (s_rewardedVideoAds.empty()) {
        engine::Log::Info("[PlumeAds] No registered rewarded video ad slot. Index: ", index);
        if (onComplete) onComplete(false);
        return;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= s_rewardedVideoAds.size())
        throw std::out_of_range("[PlumeAds] Rewarded video ad index " + std::to_string(index) + " out of range (" +
                                std::to_string(s_rewardedVideoAds.size()) + " slots)");
    RewardedVideoAd* unit = s_rewardedVideoAds[static_cast<std::size_t>(index)].get();
    // An entry within range is null when its configured id was empty.
    if (!unit) {
        engine::Log::Info("[PlumeAds] No registered rewarded video ad slot. Index: ", index);
        if (onComplete) onComplete(false);
    } else if (!unit->IsLoaded()) {
        engine::Log::Info("[PlumeAds] Rewarded video ad is not loaded yet. Index: ", index);
        if (onComplete) onComplete(false);
    } else {
        engine::Log::Info("[PlumeAds] Displaying a rewarded video ad with index: ", index);
        // Set before Show(), so a result reported from inside that call reaches this callback.
        unit->OnCompleted = std::move(onComplete);
        unit->Show();
    }
}

bool PlumeAds::IsInterstitialAvailable() { return s_interstitialAd && s_interstitialAd->IsLoaded(); }

// The callback carries no result: it also runs, at once, when there is no unit or nothing has
// loaded, so it is no proof that an ad was seen.
void PlumeAds::ShowInterstitial(std::function<void()> onComplete) {
    if (s_interstitialAd && s_interstitialAd->IsLoaded()) {
        s_interstitialAd->OnCompleted = std::move(onComplete);
        s_interstitialAd->Show();
        return;
    }
    engine::Log::Info(s_interstitialAd ? "[PlumeAds] Intersitial ad is not loaded yet."
                                       : "[PlumeAds] No registered intersitial ad slot.");
    if (onComplete) onComplete();
}

bool PlumeAds::IsFullscreenVideoAvailable() { return s_fullscreenVideoAd && s_fullscreenVideoAd->IsLoaded(); }

void PlumeAds::ShowFullscreenVideo(std::function<void()> onComplete) {
    if (s_fullscreenVideoAd && s_fullscreenVideoAd->IsLoaded()) {
        s_fullscreenVideoAd->OnCompleted = std::move(onComplete);
        s_fullscreenVideoAd->Show();
        return;
    }
    engine::Log::Info(s_fullscreenVideoAd ? "[PlumeAds] Fullscreen ad is not loaded yet."
                                          : "[PlumeAds] No registered fullscreen ad slot.");
    if (onComplete) onComplete();
}

// True as soon as the unit exists, whether or not a banner has loaded, unlike the video and
// interstitial queries.
bool PlumeAds::IsBannerAvailable() { return s_bannerAd != nullptr; }

void PlumeAds::ShowBanner(bool isAtBottom, std::function<void()> onAdDisplayed, std::function<void()> onAdFailed) {
    if (!s_bannerAd) {
        // Callers ask IsBannerAvailable() first; without a slot nothing can be displayed.
        engine::Log::Info("[PlumeAds] No registered banner ad slot.");
        if (onAdFailed) onAdFailed();
        return;
    }
    // Both callbacks are replaced on each show, so an empty argument removes the one left by an
    // earlier call.
    s_bannerAd->OnAdShown = std::move(onAdDisplayed);
    s_bannerAd->OnAdFailed = std::move(onAdFailed);
    s_bannerAd->Show(isAtBottom ? BannerAdPosition::Bottom : BannerAdPosition::Top);
}

void PlumeAds::HideBanner() {
    if (s_bannerAd) s_bannerAd->Hide();
}

bool PlumeAds::IsSplashAvailable() { return s_splashAd != nullptr; }

// Does not ask whether the splash has loaded; Show() is called whenever the unit exists.
void PlumeAds::ShowSplash(std::function<void()> onComplete, bool autoCleanup) {
    if (!s_splashAd) {
        if (onComplete) onComplete();
        return;
    }
    s_splashAd->onComplete = std::move(onComplete);
    if (autoCleanup) s_splashAd->cleanupAction = &PlumeAds::CleanupSplash;
    s_splashAd->Show();
}

// Afterwards the slot counts as missing: IsSplashAvailable() is false and ShowSplash() completes
// at once. A repeated call does nothing.
void PlumeAds::CleanupSplash() {
    if (!s_splashAd) return;
    s_splashAd->Destroy();
    s_splashAd.reset();
}

// ResetUnits() leaves the flags and the parked callback alone, so they are restored here.
void PlumeAds::ResetForTests() {
    ResetUnits();
    s_onInited = nullptr;
    s_inited = false;
    autoLoad = true;
    activeOnServer = true;
}

} // namespace Plume::Mob
