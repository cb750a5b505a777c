// Shared set-up for the progress suites: a memory preference store, a device
// with a chosen identifier, and cipher settings of known values, so stored
// texts can be checked against ciphertexts made by the openssl tool.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "../platform/PlatformTestSupport.h"
#include "engine/platform/App.h"
#include "engine/platform/FakeAppServices.h"
#include "engine/platform/Prefs.h"
#include "game/progress/CryptoPrefs.h"
#include "game/progress/PlayerData.h"

namespace progress_test {

inline constexpr const char* kIv = "AAECAwQFBgcICQoLDA0ODw=="; // bytes 00..0f
inline constexpr const char* kPadding = "PPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPP"; // 49 characters

inline void UseDevice(const std::string& id) {
    auto services = std::make_unique<engine::FakeAppServices>();
    services->deviceId = id;
    engine::App::Install(std::move(services));
}

// The plaintext stored under a plain key name, or nothing when it does not decrypt.
inline std::optional<std::string> StoredPlaintext(const std::string& key) {
    return game::CryptoPrefs::Decrypt(engine::Prefs::GetString(game::CryptoPrefs::GetHash(key), ""));
}

class ProgressStore : public ::testing::Test {
protected:
    platform_test::TempDir settingsDir;
    std::unique_ptr<platform_test::ScopedSettings> settings;

    void SetUp() override {
        platform_test::WriteFile(settingsDir / "progress.json",
                                 std::string(R"({"sIV": ")") + kIv + R"(", "kAESPasswordPadding": ")" + kPadding + R"("})");
        settings = std::make_unique<platform_test::ScopedSettings>(settingsDir.Path());
        UseDevice("dev1");
        engine::Prefs::Install(nullptr);
        game::PlayerData::ResetCache();
    }
    void TearDown() override {
        game::PlayerData::ResetCache();
        engine::Prefs::Install(nullptr);
        engine::App::Install(nullptr);
        settings.reset();
    }
};

} // namespace progress_test
