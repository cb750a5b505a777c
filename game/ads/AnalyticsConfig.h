// Analytics settings of the SDK: which analytics service and its ids.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Plume::Mob::Internal::Analytics {

// None turns SDK analytics off.
enum class AnalyticsVendor : std::int32_t { None = 0, TalkingData = 1, Umeng = 2, DataRangers = 3 };

std::string AnalyticsVendorName(AnalyticsVendor vendor);
std::optional<AnalyticsVendor> AnalyticsVendorFromName(const std::string& name);

struct AnalyticsConfig {
    AnalyticsVendor vender = AnalyticsVendor::None;
    std::string appId;
    std::string channel;
    std::string appName; // DataRangers only

    // Missing keys keep their defaults; a key of the wrong type or an unknown
    // vendor gives nullopt, and `error` names the key.
    static std::optional<AnalyticsConfig> FromJson(const nlohmann::json& value, std::string* error = nullptr);
};

} // namespace Plume::Mob::Internal::Analytics
