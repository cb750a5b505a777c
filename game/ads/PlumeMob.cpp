/*
 * Forwards the game's calls to the parts that do the work. The three start-up calls go through the
 * PlumeMobBehaviour host, which Instance() makes on demand and which loads the settings. Queries,
 * shows and events go straight to the static PlumeAds and PlumeAnalytics facades and need no host.
 * Callbacks are moved along, so each one ends up with the facade or unit that will run it.
 */
#include "game/ads/PlumeMob.h"

#include <utility>

#include "game/ads/AdsEvents.h"
#include "game/ads/MainThreadDispatcher.h"
#include "game/ads/NativeAdsFactory.h"
#include "game/ads/PlumeAds.h"
#include "game/ads/PlumeAnalytics.h"
#include "game/ads/PlumeMobBehaviour.h"

using Plume::Mob::PlumeAds;
using Plume::Mob::PlumeAnalytics;
using Plume::Mob::Internal::PlumeMobBehaviour;

// The callback can run before this returns; when a server config check is started, it waits for
// that response instead.
void PlumeMob::Init(std::function<void()> onInitComplete) {
    PlumeMobBehaviour::Instance()->InitAll(std::move(onInitComplete));
}

// Skips the analytics step, so the launch counter is not raised.
void PlumeMob::InitAdsOnly(std::function<void()> onInitComplete) {
    PlumeMobBehaviour::Instance()->InitAdsOnly(std::move(onInitComplete));
}

// Makes no ad units; the callback runs before this returns.
void PlumeMob::InitAnalyticsOnly(std::function<void()> onInitComplete) {
    PlumeMobBehaviour::Instance()->InitAnalyticsOnly(std::move(onInitComplete));
}

bool PlumeMob::IsAdsServiceEnabled() { return PlumeAds::IsEnabled(); }

bool PlumeMob::IsRewardedVdieoAdAvailable(std::int32_t index) { return PlumeAds::IsRewardedVideoAvailable(index); }

// Throws std::out_of_range when rewarded slots exist and the index is outside them; with no slots
// it completes with false.
void PlumeMob::ShowRewardedVideoAd(std::int32_t index, std::function<void(bool)> onComplete) {
    PlumeAds::ShowRewardedVideo(index, std::move(onComplete));
}

bool PlumeMob::IsInterstitialAdAvailable() { return PlumeAds::IsInterstitialAvailable(); }

void PlumeMob::ShowInterstitialAd(std::function<void()> onComplete) { PlumeAds::ShowInterstitial(std::move(onComplete)); }

bool PlumeMob::IsFullscreenVideoAdAvailable() { return PlumeAds::IsFullscreenVideoAvailable(); }

void PlumeMob::ShowFullscreenVideoAd(std::function<void()> onComplete) {
    PlumeAds::ShowFullscreenVideo(std::move(onComplete));
}

bool PlumeMob::IsBannerAdAvailable() { return PlumeAds::IsBannerAvailable(); }

void PlumeMob::ShowBannerAd(bool isAtBottom, std::function<void()> onAdDisplay, std::function<void()> onAdFail) {
    PlumeAds::ShowBanner(isAtBottom, std::move(onAdDisplay), std::move(onAdFail));
}

void PlumeMob::HideBannerAd() { PlumeAds::HideBanner(); }

bool PlumeMob::IsSplashAdAvailable() { return PlumeAds::IsSplashAvailable(); }

void PlumeMob::ShowSplashAd(std::function<void()> onComplete, bool autoCleanup) {
    PlumeAds::ShowSplash(std::move(onComplete), autoCleanup);
}

void PlumeMob::CleanupSplashAd() { PlumeAds::CleanupSplash(); }

bool PlumeMob::IsAnalyticsEnabled() { return PlumeAnalytics::IsEnabled(); }

void PlumeMob::OnGameStarted(const std::string& level) { PlumeAnalytics::OnGameStarted(level); }

void PlumeMob::OnGameFinished(const std::string& level) { PlumeAnalytics::OnGameFinished(level); }

void PlumeMob::OnGameFailed(const std::string& level, const std::string& failCause) {
    PlumeAnalytics::OnGameFailed(level, failCause);
}

void PlumeMob::TrackCustomEvent(const std::string& eventId, const std::string& info) {
    PlumeAnalytics::TrackCustomEvent(eventId, info);
}

void PlumeMob::ResetForTests() {
    PlumeAds::ResetForTests();
    PlumeAnalytics::ResetForTests();
    Plume::Mob::Internal::Ads::AdsEvents::ClearAll();
    Plume::Mob::Internal::Ads::NativeAdsFactory::Reset();
    // Emptied last, so actions posted while the steps above tear things down are dropped too.
    Plume::Mob::Internal::MainThreadDispatcher::ResetForTests();
}
