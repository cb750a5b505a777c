// The SDK's analytics facade: forwards level and custom events to a vendor
// implementation (none ships, so they do nothing) and keeps the app launch
// counter that the splash unit reads.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/ads/AnalyticsConfig.h"
#include "game/ads/IAnalytics.h"

namespace Plume::Mob {

class PlumeAnalytics {
public:
    static constexpr const char* PREFS_LAUNCH_COUNT = "PlumeMob_AppLaunchCount";

    PlumeAnalytics() = delete;

    static bool IsInited() { return s_inited; }
    // Throws PlumeMobException "AnyalyticsConfig is null!" for an empty config.
    static void Init(const std::optional<Internal::Analytics::AnalyticsConfig>& config);
    static bool IsEnabled() { return s_implementation != nullptr; }

    static void OnGameStarted(const std::string& level);
    static void OnGameFinished(const std::string& level);
    static void OnGameFailed(const std::string& level, const std::string& failCause);
    static void TrackCustomEvent(const std::string& eventId, const std::string& info);

    // SDK-internal: counts one more launch and saves the preference store at once.
    static void OnAppStarted();
    // The stored launch counter, 0 before the first start.
    static std::int32_t GetAppLaunchCount();

    static void ResetForTests();

private:
    // The implementation for the configured vendor; this build has none.
    static std::unique_ptr<Internal::Analytics::IAnalytics>
    CreateImplementation(const Internal::Analytics::AnalyticsConfig& config);

    static inline bool s_inited = false;
    static inline std::unique_ptr<Internal::Analytics::IAnalytics> s_implementation;
};

} // namespace Plume::Mob
