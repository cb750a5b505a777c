// Host of the simulated ads on the persistent object "DummyNativeAds": an
// overlay canvas above every screen, the pop-up panel and the banner bar (made
// on first use, then only shown and hidden), and the timed fake loads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"
#include "game/ads/DelayWait.h"

namespace Plume::Mob::Internal::Ads {

class DummyNativeAds;

class DummyNativeAdsBehaviour final : public engine::Component {
public:
    enum class LoadKind : std::int32_t { RewardedVideo, Interstitial, FullscreenVideo };

    static constexpr const char* OBJECT_NAME = "DummyNativeAds";
    static constexpr int SORTING_ORDER = 10000;

    // The live host, made (persistent, at the root) when there is none.
    static DummyNativeAdsBehaviour* Instance();

    DummyNativeAdsBehaviour();

    // Waits DummyNativeAds::LOAD_DELAY seconds of game time, then reports one result.
    void StartFakeLoad(LoadKind kind, std::string adId);

    // Lays the panel out for `message`, with either the OK button or the
    // success/failure pair, brings it to the front and shows it. Button presses
    // go to `owner` while it lives.
    void ShowPopup(const std::string& message, bool rewardedButtons, std::weak_ptr<DummyNativeAds> owner);
    void HidePopup();
    bool IsPopupShown() const;

    void ShowBanner(engine::Vector2 anchoredPosition, engine::Vector2 size);
    void HideBanner();
    bool IsBannerShown() const;

protected:
    void Awake() override;

private:
    engine::Sequence FakeLoad(LoadKind kind, std::string adId);
    void BuildPopup();
    void BuildBanner();
    void EnsureEventSystem();
    void Press(void (DummyNativeAds::*handler)());

    engine::Handle<engine::GameObject> _popupAdPanel;
    engine::Handle<engine::Text> _popupMessage;
    engine::Handle<engine::GameObject> _okButton;
    engine::Handle<engine::GameObject> _successButton;
    engine::Handle<engine::GameObject> _failureButton;
    engine::Handle<engine::GameObject> _bannerPanel;
    std::weak_ptr<DummyNativeAds> _owner;
    std::uint64_t _loadCount = 0;
    const DelayWait _loadWait; // DummyNativeAds::LOAD_DELAY of game time
};

} // namespace Plume::Mob::Internal::Ads
