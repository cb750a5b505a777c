// The config server's answer about one app version, read from its JSON body.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Plume::Mob::Internal::Ads {

struct ConfigResponse {
    std::int32_t status = 0;      // 1: the answer carries a decision
    std::string msg;              // for people reading the server's log; unused here
    std::int32_t ads_enabled = 0; // 1 keeps ads on for `version`
    std::string version;

    // One JSON object; keys that are missing (or of another type) keep their
    // defaults, unknown keys are ignored. Anything else gives nullopt.
    static std::optional<ConfigResponse> FromJson(std::string_view text);
};

} // namespace Plume::Mob::Internal::Ads
