// The settings files of assets/settings: each NAME.json is one object, read
// once at start and looked up by NAME. Values may be secrets: never log them.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Settings {
public:
    // MOTODRUM_ASSET_DIR "/settings".
    static std::filesystem::path DefaultFolder();

    // Replaces everything loaded with the *.json files of `folder`; returns how many
    // loaded. A file that is unreadable, malformed or not an object is logged by name
    // and left out. Until the first Load, the first lookup loads the default folder.
    static size_t Load(const std::filesystem::path& folder = DefaultFolder());

    // The whole file, or null when there is no such settings file. The value stays
    // valid for the holder even if settings are reloaded.
    static std::shared_ptr<const nlohmann::json> Get(std::string_view name);
    static bool Has(std::string_view name);
    // Names of the loaded files, sorted.
    static std::vector<std::string> Names();

    // One top-level key of one file; a missing file, missing key or value of another
    // type gives the fallback.
    static std::string GetString(std::string_view name, std::string_view key, std::string_view fallback);
    static int GetInt(std::string_view name, std::string_view key, int fallback);
    static double GetDouble(std::string_view name, std::string_view key, double fallback);
    static bool GetBool(std::string_view name, std::string_view key, bool fallback);
};

} // namespace engine
