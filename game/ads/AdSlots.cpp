/*
 * Builds an AdSlots record from a settings object and maps ad providers to and from their names.
 * FromJson runs one small reader per key; each reader leaves its default alone when the key is
 * absent or null, and reports the key through Fail when the type is wrong. The provider table
 * serves both name lookups and also bounds the numeric form.
 */
#include "game/ads/AdSlots.h"

#include <array>
#include <utility>

namespace Plume::Mob::Internal::Ads {

namespace {

// ReadProvider uses this table's size as the limit for numbers, so the enumerators must stay
// contiguous from 0 and each needs an entry here.
constexpr std::array<std::pair<ProviderType, const char*>, 5> kProviderNames{{
    {ProviderType::None, "None"},
    {ProviderType::GuangDianTong, "GuangDianTong"},
    {ProviderType::TouTiao, "TouTiao"},
    {ProviderType::HuoXingRen, "HuoXingRen"},
    {ProviderType::AdTiming, "AdTiming"},
}};

// Returns false so that a reader can record the key and fail in one statement; a null error
// pointer just skips the record.
bool Fail(std::string* error, const char* key) {
    if (error) *error = key;
    return false;
}

bool ReadString(const nlohmann::json& value, const char* key, std::string& out, std::string* error) {
    auto it = value.find(key);
    // Absent and null both count as success with `out` untouched, which is how the defaults
    // survive.
    if (it == value.end() || it->is_null()) return true;
    if (!it->is_string()) return Fail(error, key);
    out = it->get<std::string>();
    return true;
}

bool ReadBool(const nlohmann::json& value, const char* key, bool& out, std::string* error) {
    auto it = value.find(key);
    if (it == value.end() || it->is_null()) return true;
    if (!it->is_boolean()) return Fail(error, key);
    out = it->get<bool>();
    return true;
}

// By name ("TouTiao") or by number (2).
bool ReadProvider(const nlohmann::json& value, ProviderType& out, std::string* error) {
    auto it = value.find("Provider");
    if (it == value.end() || it->is_null()) return true;
    if (it->is_string()) {
        std::optional<ProviderType> provider = ProviderTypeFromName(it->get<std::string>());
        if (!provider) return Fail(error, "Provider");
        out = *provider;
        return true;
    }
    if (it->is_number_integer()) {
        auto number = it->get<std::int64_t>();
        // With five names, 0 to 4 pass while -1 and 5 are refused, so the cast below yields only
        // declared enumerators. A fractional form such as 2.0 is no JSON integer and falls through
        // to the last Fail.
        if (number < 0 || number >= static_cast<std::int64_t>(kProviderNames.size())) return Fail(error, "Provider");
        out = static_cast<ProviderType>(number);
        return true;
    }
    return Fail(error, "Provider");
}

bool ReadIds(const nlohmann::json& value, std::vector<std::string>& out, std::string* error) {
    auto it = value.find("RewardVideoAdIds");
    if (it == value.end() || it->is_null()) return true;
    if (!it->is_array()) return Fail(error, "RewardVideoAdIds");
    // Collected in a local list, so a non-text entry halfway through leaves `out` as it was.
    std::vector<std::string> ids;
    for (const auto& id : *it) {
        if (!id.is_string()) return Fail(error, "RewardVideoAdIds");
        ids.push_back(id.get<std::string>());
    }
    out = std::move(ids);
    return true;
}

} // namespace

std::string ProviderTypeName(ProviderType provider) {
    for (const auto& [type, name] : kProviderNames)
        if (type == provider) return name;
    return std::to_string(static_cast<std::int32_t>(provider));
}

// The match is exact and case-sensitive: "TouTiao" is found, "toutiao" is not.
std::optional<ProviderType> ProviderTypeFromName(const std::string& name) {
    for (const auto& [type, typeName] : kProviderNames)
        if (name == typeName) return type;
    return std::nullopt;
}

std::optional<AdSlots> AdSlots::FromJson(const nlohmann::json& value, std::string* error) {
    if (!value.is_object()) {
        if (error) *error = "(not an object)";
        return std::nullopt;
    }
    AdSlots slots;
    // The && chain stops at the first reader that fails, so `error` names the first bad key in
    // this order, not the last.
    bool ok = ReadProvider(value, slots.Provider, error) && ReadString(value, "AdsAppId", slots.AdsAppId, error) &&
              ReadBool(value, "UseConfigOnServer", slots.UseConfigOnServer, error) &&
              ReadIds(value, slots.RewardVideoAdIds, error) &&
              ReadString(value, "InterstitialAdId", slots.InterstitialAdId, error) &&
              ReadString(value, "FullscreenVideoAdId", slots.FullscreenVideoAdId, error) &&
              ReadString(value, "BannerAdId", slots.BannerAdId, error) &&
              ReadString(value, "SplashAdId", slots.SplashAdId, error) &&
              ReadBool(value, "DontDisplaySplashOnFirstLaunch", slots.DontDisplaySplashOnFirstLaunch, error);
    // Fields read before the failure are dropped with the local record; callers never get a
    // half-filled one.
    if (!ok) return std::nullopt;
    return slots;
}

} // namespace Plume::Mob::Internal::Ads
