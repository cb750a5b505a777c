// Simulated ads for runs without the Android wrapper (desktop): fakes loading
// with a one-second delay and a rare failure, shows full-screen kinds as a
// pop-up panel and the banner as a grey bar, and reports through AdsEvents like
// the real bridge. The widgets and the timed loads live on the persistent host
// object "DummyNativeAds" (DummyNativeAdsBehaviour.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "game/ads/AdSlots.h"
#include "game/ads/INativeAds.h"

namespace Plume::Mob::Internal::Ads {

class DummyNativeAdsBehaviour;

class DummyNativeAds final : public INativeAds, public std::enable_shared_from_this<DummyNativeAds> {
public:
    enum class PopupAd : std::int32_t { None = 0, RewardedVideo = 1, Interstitial = 2, FullscreenVideo = 3, Splash = 4 };

    static constexpr float LOAD_DELAY = 1.0f;

    DummyNativeAds() = default;

    // The shared instance; its host object is made on first use.
    static std::shared_ptr<DummyNativeAds> GetInstance();
    // True unless a draw from [0, 20) is 10: one fake failure in twenty.
    static bool RandomSuccess();
    // Forgets the shared instance (its host object goes with the runtime).
    static void ResetForTests();
    // The pop-up's message for a kind (the kind's Chinese name after a fixed lead-in).
    static std::string PopupMessage(PopupAd kind);

    void Init(const AdSlots& adSlots) override;
    std::string GetProviderName() override;
    bool ShouldEnableAutoLoad() override;
    void LoadRewardedVideoAd(const std::string& adId) override;
    void ShowRewardedVideoAd(const std::string& adId) override;
    void LoadInterstitialAd(const std::string& adId) override;
    void ShowInterstitialAd() override;
    void LoadFullscreenVideoAd(const std::string& adId) override;
    void ShowFullscreenVideoAd() override;
    void DisplayBannerAd(const std::string& adId, BannerAdPosition adPosition) override;
    void RemoveBannerAd() override;
    void ShowSplashAd(const std::string& adId) override;

    // The panel's buttons: "OkButton", "SuccessButton", "FailureButton".
    void OnOkButtonPressed();
    void OnSuccessButtonPressed();
    void OnFailureButtonPressed();

    PopupAd ShowingPopupAd() const { return _showingPopupAd; }

private:
    void ShowPopupAd(PopupAd kind);
    void HidePopupAd();
    // The host, made again if something destroyed it.
    DummyNativeAdsBehaviour* Host();

    static std::shared_ptr<DummyNativeAds> s_instance;

    AdSlots _adSlots;
    std::string _providerName = "Dummy-None";
    PopupAd _showingPopupAd = PopupAd::None;
    std::string _showingRewardAdId;
    engine::Handle<DummyNativeAdsBehaviour> _host;
};

} // namespace Plume::Mob::Internal::Ads
