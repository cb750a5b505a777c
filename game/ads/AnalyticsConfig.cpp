/*
 * Turns the analytics section of the settings into a typed config and maps vendors to and from
 * their names. The readers fill one field each and return false on a bad value, which makes
 * FromJson drop the whole config rather than return a partly filled one.
 */
#include "game/ads/AnalyticsConfig.h"

#include <array>
#include <utility>

namespace Plume::Mob::Internal::Analytics {

namespace {

// Each entry's position must equal its enum value and the values must have no gaps, because
// ReadVendor checks numbers against the table's size before casting.
constexpr std::array<std::pair<AnalyticsVendor, const char*>, 4> kVendorNames{{
    {AnalyticsVendor::None, "None"},
    {AnalyticsVendor::TalkingData, "TalkingData"},
    {AnalyticsVendor::Umeng, "Umeng"},
    {AnalyticsVendor::DataRangers, "DataRangers"},
}};

// A missing or null key counts as success and leaves out untouched, so the caller's default
// survives.
bool ReadString(const nlohmann::json& value, const char* key, std::string& out, std::string* error) {
    auto it = value.find(key);
    if (it == value.end() || it->is_null()) return true;
    if (!it->is_string()) {
        if (error) *error = key;
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// Accepts a name or an integer: "Umeng" and 2 give the same vendor, while 4, -1 and 2.0 are
// refused. Names must match exactly, including case.
bool ReadVendor(const nlohmann::json& value, AnalyticsVendor& out, std::string* error) {
    auto it = value.find("vender");
    if (it == value.end() || it->is_null()) return true;
    std::optional<AnalyticsVendor> vendor;
    if (it->is_string()) {
        vendor = AnalyticsVendorFromName(it->get<std::string>());
    } else if (it->is_number_integer()) {
        auto number = it->get<std::int64_t>();
        if (number >= 0 && number < static_cast<std::int64_t>(kVendorNames.size()))
            vendor = static_cast<AnalyticsVendor>(number);
    }
    if (!vendor) {
        if (error) *error = "vender";
        return false;
    }
    out = *vendor;
    return true;
}

} // namespace

std::string AnalyticsVendorName(AnalyticsVendor vendor) {
    for (const auto& [type, name] : kVendorNames)
        if (type == vendor) return name;
    // A value outside the table is shown as its number, so it can still appear in a message.
    return std::to_string(static_cast<std::int32_t>(vendor));
}

std::optional<AnalyticsVendor> AnalyticsVendorFromName(const std::string& name) {
    for (const auto& [type, typeName] : kVendorNames)
        if (name == typeName) return type;
    return std::nullopt;
}

std::optional<AnalyticsConfig> AnalyticsConfig::FromJson(const nlohmann::json& value, std::string* error) {
    if (!value.is_object()) {
        if (error) *error = "(not an object)";
        return std::nullopt;
    }
    AnalyticsConfig config;
    // The chain stops at the first failure, so error names the first bad key in this order.
    bool ok = ReadVendor(value, config.vender, error) && ReadString(value, "appId", config.appId, error) &&
              ReadString(value, "channel", config.channel, error) &&
              ReadString(value, "appName", config.appName, error);
    if (!ok) return std::nullopt;
    return config;
}

} // namespace Plume::Mob::Internal::Analytics
