// The settings files: the first byte names one of the game's settings files,
// the rest is its text; the folder is loaded as at start and the settings'
// readers (time service, progress cipher, ads and analytics) ask for their keys.
#include "engine/platform/QueuedAnalytics.h"
#include "game/ads/AdsServerConfig.h"
#include "game/progress/CryptoPrefs.h"
#include "game/progress/GetTimeFromNetwork.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::SetUpGame();
    if (size == 0) return 0;
    static const char* names[] = {"time", "progress", "ads", "analytics", "app", "engine"};
    const std::string name = names[data[0] % (sizeof names / sizeof names[0])];
    fuzz_support::ClearScratch();
    const std::filesystem::path folder = fuzz_support::ScratchFolder() / "settings";
    std::filesystem::create_directories(folder);
    fuzz_support::WriteFile(folder / (name + ".json"), fuzz_support::Text(data + 1, size - 1));

    const size_t loaded = engine::Settings::Load(folder);
    MOTODRUM_FUZZ_CHECK(loaded <= 1);
    MOTODRUM_FUZZ_CHECK(engine::Settings::Has(name) == (loaded == 1));
    for (const char* key : {"host", "requestTimeoutSeconds", "sIV", "enabled", "url", "version"}) {
        (void)engine::Settings::GetString(name, key, "");
        (void)engine::Settings::GetInt(name, key, 0);
        (void)engine::Settings::GetDouble(name, key, 0);
        (void)engine::Settings::GetBool(name, key, false);
    }
    (void)game::GetTimeFromNetwork::TimeUrl();
    MOTODRUM_FUZZ_CHECK(game::GetTimeFromNetwork::RequestTimeoutSeconds() > 0);
    // Whatever the cipher settings say, a value written reads back.
    MOTODRUM_FUZZ_CHECK(game::CryptoPrefs::Decrypt(game::CryptoPrefs::Encrypt("12345")) == std::optional<std::string>("12345"));
    (void)Plume::Mob::Internal::Ads::AdsServerConfig::SERVER_CONFIG_URL();
    (void)Plume::Mob::Internal::Ads::AdsServerConfig::RequestTimeoutSeconds();
    (void)engine::QueuedAnalyticsOptions::FromSettings(fuzz_support::ScratchFolder());
    return 0;
}
