// Remote ads switch: asks the makers' config server whether ads stay on for the
// running app version, and remembers a version once the server has cleared it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Sequence.h"
#include "game/ads/ConfigResponse.h"

namespace Plume::Mob::Internal::Ads {

class AdsServerConfig {
public:
    static constexpr const char* PREFS_ADS_CHECKED_VERSION = "PlumeMob_AdsCheckedVersion";
    static constexpr const char* ADS_CHECKED_VERSION_EMPTY = "0";
    static constexpr int SERVER_CONFIG_ENABLE_ADS = 1;
    // Without a limit an unanswered request would hold PlumeAds' init callback for ever.
    static constexpr double DEFAULT_REQUEST_TIMEOUT_SECONDS = 5.0;
    // Prefix of the request sequences' names on the SDK host.
    static constexpr const char* SEQUENCE_NAME = "AdsServerConfig.CheckServerConfig";

    // Base address from assets/settings/ads.json + "/api/app/getConfig"; empty when unset.
    static std::string SERVER_CONFIG_URL();
    // "requestTimeoutSeconds" in ads.json, else DEFAULT_REQUEST_TIMEOUT_SECONDS.
    static double RequestTimeoutSeconds();

    // True when no version is stored as cleared or the stored one is not the running one.
    static bool ShouldCheckServerConfig();
    static void SaveVersionAsChecked(const std::string& version);
    static void DeleteCheckedVersion();

    // Starts the request on PlumeMobBehaviour::Instance(); `onResponse` gets the
    // answer, or nullptr on any failure (refused identifier, network, status, body).
    static void CheckServerConfig(std::function<void(std::shared_ptr<ConfigResponse>)> onResponse);
    static void ApplyServerConfig(const ConfigResponse& response);

    // A package name: dot-separated segments of letters, digits and '_', each
    // starting with a letter. It is sent unescaped, so nothing else may pass.
    static bool IsPlainPackageName(std::string_view identifier);

private:
    static engine::Sequence RequestConfig(std::string url, double timeoutSeconds,
                                          std::function<void(std::shared_ptr<ConfigResponse>)> onResponse);
};

} // namespace Plume::Mob::Internal::Ads
