// Ad unit of the splash slot; skips the splash on the app's first launch when
// asked to. Its completion may destroy it (automatic clean-up), so handlers
// touch nothing after the clean-up call.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/ads/INativeAds.h"

namespace Plume::Mob::Internal::Ads {

class SplashAd final {
public:
    static constexpr const char* SKIP_FIRST_LAUNCH_LOG = "[PlumeAds] Skipping splash for app first launch.";

    SplashAd(std::shared_ptr<INativeAds> nativeAds, std::string adId, bool dontDisplayOnFirstLaunch);
    ~SplashAd();
    SplashAd(const SplashAd&) = delete;
    SplashAd& operator=(const SplashAd&) = delete;

    std::function<void()> onComplete;
    std::function<void()> cleanupAction;

    void Show();
    void Destroy();

private:
    void OnSplashCompleted();
    void OnSplashFailed(const std::string& error);
    // Runs onComplete, then cleanupAction, each once; may destroy this unit.
    void Finish();
    void UnregisterEvents();

    std::shared_ptr<INativeAds> _nativeAds;
    std::string _adId;
    bool _dontShowOnFirstLaunch;
    std::string _showLog, _completedLog, _failedLog, _destroyLog;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
    std::uint64_t _completedId = 0, _failedId = 0;
};

} // namespace Plume::Mob::Internal::Ads
