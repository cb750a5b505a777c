// The SDK settings (ads slots and analytics, Android and iOS halves) and the
// data asset "PlumeMobLoader" that holds them, read from
// assets/settings/PlumeMobLoader.json and found through engine::Resources.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/ads/AdSlots.h"
#include "game/ads/AnalyticsConfig.h"

namespace Plume::Mob {

// A half left out of the file stays empty; the start-up raises its error when it needs it.
struct PlumeSettings {
    std::optional<Internal::Ads::AdSlots> AndroidAdSlots;
    std::optional<Internal::Ads::AdSlots> iOSAdSlots;
    std::optional<Internal::Analytics::AnalyticsConfig> AndroidAnalytics;
    std::optional<Internal::Analytics::AnalyticsConfig> iOSAnalytics;
};

class PlumeMobLoader {
public:
    static constexpr const char* DEFAULT_ASSET_NAME = "PlumeMobLoader";

    explicit PlumeMobLoader(std::shared_ptr<const PlumeSettings> settings) : _settings(std::move(settings)) {}

    // May be null: a loader without settings.
    std::shared_ptr<const PlumeSettings> GetSettings() const { return _settings; }

    // A loader from the settings file's object. An empty object (none of the four
    // halves) gives a loader without settings; a half that cannot be read gives
    // null (the asset counts as missing) and logs the key at fault.
    static std::shared_ptr<PlumeMobLoader> FromJson(const nlohmann::json& value);

    // Finds the loader: one registered with engine::Resources under
    // DEFAULT_ASSET_NAME wins; otherwise the settings file "PlumeMobLoader" is read
    // anew and, when it can be read, registered. Null when there is neither.
    static std::shared_ptr<PlumeMobLoader> Find();

private:
    std::shared_ptr<const PlumeSettings> _settings;
};

} // namespace Plume::Mob
