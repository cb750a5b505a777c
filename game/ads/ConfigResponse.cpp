/*
 * Reads the config server's JSON leniently: a bad field keeps its default, while text that isn't a
 * JSON object gives no result.
 */
#include "game/ads/ConfigResponse.h"

#include <limits>

#include "engine/platform/Json.h"

namespace Plume::Mob::Internal::Ads {

namespace {

// Numbers outside the 32-bit range are skipped rather than cut: 4294967297 would otherwise narrow
// to 1, which as a status means a decision. A value such as 1.0 isn't an integer here and is
// skipped too.
void ReadInt(const nlohmann::json& object, const char* key, std::int32_t& field) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) return;
    // Unsigned values are handled first because one above the signed 64-bit range would turn
    // negative when read as signed.
    if (it->is_number_unsigned()) {
        auto value = it->get<std::uint64_t>();
        if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            field = static_cast<std::int32_t>(value);
        return;
    }
    auto value = it->get<std::int64_t>();
    if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max())
        field = static_cast<std::int32_t>(value);
}

void ReadString(const nlohmann::json& object, const char* key, std::string& field) {
    auto it = object.find(key);
    if (it != object.end() && it->is_string()) field = it->get<std::string>();
}

} // namespace

std::optional<ConfigResponse> ConfigResponse::FromJson(std::string_view text) {
    auto json = engine::ParseJson(text, "config server answer");
    if (!json || !json->is_object()) return std::nullopt;
    ConfigResponse response;
    ReadInt(*json, "status", response.status);
    ReadString(*json, "msg", response.msg);
    ReadInt(*json, "ads_enabled", response.ads_enabled);
    ReadString(*json, "version", response.version);
    return response;
}

} // namespace Plume::Mob::Internal::Ads
