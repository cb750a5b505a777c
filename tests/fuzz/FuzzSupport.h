// Shared set-up of the fuzz targets: a quiet log (a bad input is logged by
// design, and a flooded stderr would halve the executions), the game's
// settings, a memory preference store, fixed app facts, and a private scratch
// folder in /dev/shm for the targets that read files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/FakeAppServices.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"

namespace fuzz_support {

// A broken promise of the code under test: libFuzzer saves the input that got here.
#define MOTODRUM_FUZZ_CHECK(condition)                                                     \
    do {                                                                                   \
        if (!(condition)) {                                                                \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                  \
        }                                                                                  \
    } while (0)

inline std::filesystem::path ScratchFolder() {
    // Never destroyed: the exit handler that removes the folder runs after static destructors.
    static const std::filesystem::path* folder = [] {
        std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        auto* f = new std::filesystem::path(base / ("motodrum-fuzz-" + std::to_string(::getpid())));
        std::filesystem::create_directories(*f);
        std::atexit([] { std::error_code ec; std::filesystem::remove_all(ScratchFolder(), ec); });
        return f;
    }();
    return *folder;
}

// Once per process: what the game has in place before it reads stored data.
inline void SetUpGame() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Log::SetSink([](engine::LogLevel, const std::string&) {});
    engine::Settings::Load(engine::Settings::DefaultFolder());
    auto app = std::make_unique<engine::FakeAppServices>();
    app->deviceId = "fuzz-device-0123456789abcdef";
    app->dataPath = ScratchFolder();
    engine::App::Install(std::move(app));
    engine::Prefs::Install(nullptr);
}

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    MOTODRUM_FUZZ_CHECK(f != nullptr);
    if (!bytes.empty()) MOTODRUM_FUZZ_CHECK(std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
    std::fclose(f);
}

// Removes what a run left in the scratch folder (recovery copies included).
inline void ClearScratch() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(ScratchFolder(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

} // namespace fuzz_support
