// Ad slot settings of the SDK: which ad network, its app key, and one ad id per
// slot (an empty id means the slot is not wanted). Filled from the settings asset.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Plume::Mob::Internal::Ads {

// Only TouTiao has a native implementation; the enumerator's name is the logged provider name.
enum class ProviderType : std::int32_t { None = 0, GuangDianTong = 1, TouTiao = 2, HuoXingRen = 3, AdTiming = 4 };

enum class BannerAdPosition : std::int32_t { Bottom = 0, Top = 1 };

// "None", "TouTiao", ...; a value outside the enumeration gives its number.
std::string ProviderTypeName(ProviderType provider);
// The inverse of ProviderTypeName for the five names; nullopt for anything else.
std::optional<ProviderType> ProviderTypeFromName(const std::string& name);

struct AdSlots {
    ProviderType Provider = ProviderType::None;
    std::string AdsAppId;
    bool UseConfigOnServer = false;
    // The slot index is the array index.
    std::vector<std::string> RewardVideoAdIds;
    std::string InterstitialAdId;
    std::string FullscreenVideoAdId;
    std::string BannerAdId;
    std::string SplashAdId;
    bool DontDisplaySplashOnFirstLaunch = false;

    // Reads the record from a settings object. Missing keys keep their defaults;
    // a key of the wrong type or an unknown provider gives nullopt, and `error`
    // names the key (never its value: ids are settings).
    static std::optional<AdSlots> FromJson(const nlohmann::json& value, std::string* error = nullptr);
};

} // namespace Plume::Mob::Internal::Ads
