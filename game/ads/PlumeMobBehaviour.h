// The SDK's host component on the persistent root object "PlumeMob": loads the
// settings, runs the start-up order (analytics, then ads) and hosts the SDK's
// timed work (delayed reloads, time-outs, the remote-switch request).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/ads/DelayWait.h"
#include "game/ads/PlumeSettings.h"

namespace Plume::Mob::Internal {

class PlumeMobBehaviour final : public engine::Component {
public:
    static constexpr const char* OBJECT_NAME = "PlumeMob";
    static constexpr const char* MISPLACED_HOST_MESSAGE = "PlumeMob 的预设体必须在根节点层。";

    // The host, made (persistent, at the root) when there is none or it was destroyed.
    static PlumeMobBehaviour* Instance();

    // Loads the settings asset anew; throws PlumeMobException with the fixed
    // message when it is missing or holds no settings.
    std::shared_ptr<const PlumeSettings> LoadSettings();
    void InitAll(std::function<void()> onInitComplete);
    void InitAdsOnly(std::function<void()> onInitComplete);
    void InitAnalyticsOnly(std::function<void()> onInitComplete);

    // Runs `action` once on the main thread after `wait` (scaled game time). Any
    // number may run at once, each on its own.
    static void InvokeAfter(std::function<void()> action, const DelayWait& wait);

protected:
    // Logs the version line; a host under a parent logs MISPLACED_HOST_MESSAGE and stays disabled.
    void Awake() override;

private:
    void InitPlumeAnalytics(const PlumeSettings& settings);
    void InitPlumeAds(const PlumeSettings& settings, std::function<void()> onComplete);
    engine::Sequence RunAfter(std::function<void()> action, float seconds);

    std::uint64_t _invokeCount = 0;
};

} // namespace Plume::Mob::Internal
