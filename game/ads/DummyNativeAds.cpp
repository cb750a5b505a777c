/*
 * Simulates an ad provider inside the game, with popup panels and a fake banner in place of real
 * ads. Loads go to the host behaviour; shows record which kind is on screen and open a panel, and
 * the button handlers use that record to choose the event to raise through AdsEvents. Init must
 * come before loading or showing, because most reports take their ad id from the slots it copies.
 */
#include "game/ads/DummyNativeAds.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/App.h"
#include "game/ads/AdsEvents.h"
#include "game/ads/DummyNativeAdsBehaviour.h"

namespace Plume::Mob::Internal::Ads {

std::shared_ptr<DummyNativeAds> DummyNativeAds::s_instance;

std::shared_ptr<DummyNativeAds> DummyNativeAds::GetInstance() {
    // The object must be owned by a shared_ptr, since ShowPopupAd hands out weak_from_this.
    if (!s_instance) s_instance = std::make_shared<DummyNativeAds>();
    s_instance->Host();
    return s_instance;
}

void DummyNativeAds::ResetForTests() { s_instance.reset(); }

// Fails on exactly one of the values drawn, so failures are rare but do occur.
bool DummyNativeAds::RandomSuccess() { return engine::Random::Range(0, 20) != 10; }

std::string DummyNativeAds::PopupMessage(PopupAd kind) {
    // Stays in place for a value that matches no enumerator.
    const char* name = "未处理的类型";
    switch (kind) {
    case PopupAd::None: name = "None"; break;
    case PopupAd::RewardedVideo: name = "激励视频广告"; break;
    case PopupAd::Interstitial: name = "插屏广告"; break;
    case PopupAd::FullscreenVideo: name = "全屏视频广告"; break;
    case PopupAd::Splash: name = "开屏广告"; break;
    }
    return std::string("模拟弹出广告，广告类型: \n\n") + name;
}

void DummyNativeAds::Init(const AdSlots& adSlots) {
    _adSlots = adSlots;
    _providerName = "Dummy-" + ProviderTypeName(adSlots.Provider);
}

std::string DummyNativeAds::GetProviderName() { return _providerName; }

bool DummyNativeAds::ShouldEnableAutoLoad() { return true; }

void DummyNativeAds::LoadRewardedVideoAd(const std::string& adId) {
    if (auto* host = Host()) host->StartFakeLoad(DummyNativeAdsBehaviour::LoadKind::RewardedVideo, adId);
}

void DummyNativeAds::ShowRewardedVideoAd(const std::string& adId) {
    ShowPopupAd(PopupAd::RewardedVideo);
    // The id is kept until a button is pressed, because the panel itself is given no ad id and the
    // report needs one.
    _showingRewardAdId = adId;
}

// The ad units match reports against their own ids, which are the slots' ids.
void DummyNativeAds::LoadInterstitialAd(const std::string&) {
    if (auto* host = Host())
        host->StartFakeLoad(DummyNativeAdsBehaviour::LoadKind::Interstitial, _adSlots.InterstitialAdId);
}

void DummyNativeAds::ShowInterstitialAd() {
    ShowPopupAd(PopupAd::Interstitial);
    // Raised after the panel is requested, so listeners hear of the display before any close.
    AdsEvents::RaiseInterstitialShownEvent(_adSlots.InterstitialAdId);
}

void DummyNativeAds::LoadFullscreenVideoAd(const std::string&) {
    if (auto* host = Host())
        host->StartFakeLoad(DummyNativeAdsBehaviour::LoadKind::FullscreenVideo, _adSlots.FullscreenVideoAdId);
}

void DummyNativeAds::ShowFullscreenVideoAd() { ShowPopupAd(PopupAd::FullscreenVideo); }

void DummyNativeAds::DisplayBannerAd(const std::string&, BannerAdPosition adPosition) {
    auto* host = Host();
    if (!host) return;
    // A fixed pixel size on any screen, against the edge of the 1280-unit-high canvas.
    const int screenHeight = engine::App::ScreenHeight();
    // The factor converts pixels to canvas units. On a screen 2560 pixels high it is 0.5, so the
    // banner measures 320 by 50 units and its centre sits at y = 640 - 25 = 615, or -615 at the
    // bottom. An unknown height falls back to a factor of 1.
    const float scale = screenHeight > 0 ? 1280.0f / static_cast<float>(screenHeight) : 1.0f;
    const engine::Vector2 size{640 * scale, 100 * scale};
    float y = 1280 * 0.5f - size.y * 0.5f;
    if (adPosition == BannerAdPosition::Bottom) y = -y;
    host->ShowBanner({0, y}, size);
    AdsEvents::RaiseBannerShownEvent(_adSlots.BannerAdId);
}

void DummyNativeAds::RemoveBannerAd() {
    if (auto* host = Host()) host->HideBanner();
}

void DummyNativeAds::ShowSplashAd(const std::string&) { ShowPopupAd(PopupAd::Splash); }

// Each handler hides the panel before it reports, so a listener that shows the
// next ad at once gets its panel on screen instead of hidden behind the report.
void DummyNativeAds::OnOkButtonPressed() {
    HidePopupAd();
    switch (_showingPopupAd) {
    case PopupAd::Splash: AdsEvents::RaiseSplashCompletedEvent(); break;
    case PopupAd::FullscreenVideo: AdsEvents::RaiseFullscreenVideoClosedEvent(_adSlots.FullscreenVideoAdId); break;
    case PopupAd::Interstitial: AdsEvents::RaiseInterstitialClosedEvent(_adSlots.InterstitialAdId); break;
    // A rewarded video isn't reported from here; its outcome comes from the success and failure
    // buttons.
    default: break;
    }
}

void DummyNativeAds::OnSuccessButtonPressed() {
    HidePopupAd();
    if (_showingPopupAd == PopupAd::RewardedVideo) {
        // The id is moved out before the raise, so a listener that starts the next rewarded video
        // can store a new id without changing the one being reported.
        std::string adId = std::exchange(_showingRewardAdId, {});
        AdsEvents::RaiseRewardedVideoGotRewardEvent(adId);
    }
}

void DummyNativeAds::OnFailureButtonPressed() {
    HidePopupAd();
    if (_showingPopupAd == PopupAd::RewardedVideo) {
        std::string adId = std::exchange(_showingRewardAdId, {});
        AdsEvents::RaiseRewardedVideoFailedToPlayEvent(adId, "Fake error");
    }
}

void DummyNativeAds::HidePopupAd() {
    if (auto* host = Host()) host->HidePopup();
}

void DummyNativeAds::ShowPopupAd(PopupAd kind) {
    // The kind is recorded before the panel opens, so a button press finds it already set.
    _showingPopupAd = kind;
    auto* host = Host();
    if (!host) return;
    // The panel gets a weak reference, so it doesn't keep this object alive. The flag is true for
    // rewarded videos alone, the kind whose outcome can be a success or a failure.
    if (kind != PopupAd::None) host->ShowPopup(PopupMessage(kind), kind == PopupAd::RewardedVideo, weak_from_this());
}

// Looks the behaviour up again whenever the cached handle is empty. The result can still be null,
// so callers check it.
DummyNativeAdsBehaviour* DummyNativeAds::Host() {
    if (!_host) _host = DummyNativeAdsBehaviour::Instance();
    return _host.Get();
}

} // namespace Plume::Mob::Internal::Ads
