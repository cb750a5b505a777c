// The config server's answer body: any bytes through ConfigResponse::FromJson,
// then applied as the ads switch applies a good one.
#include "game/ads/AdsServerConfig.h"
#include "game/ads/ConfigResponse.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::SetUpGame();
    using Plume::Mob::Internal::Ads::AdsServerConfig;
    using Plume::Mob::Internal::Ads::ConfigResponse;
    std::optional<ConfigResponse> answer = ConfigResponse::FromJson(fuzz_support::Text(data, size));
    if (!answer) return 0;
    engine::Prefs::Install(nullptr);
    AdsServerConfig::ApplyServerConfig(*answer);
    (void)AdsServerConfig::ShouldCheckServerConfig();
    return 0;
}
