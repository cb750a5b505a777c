/*
 * Reads a folder of JSON files into a map keyed by file name without its extension, and answers
 * lookups from that map. One mutex-guarded store serves the whole process. The typed getters go
 * through FindValue to Get, which loads the default folder first if no Load has happened yet. Each
 * file is a shared pointer to a const object, so a reload can replace the map while earlier
 * holders keep their object.
 */
#include "engine/platform/Settings.h"

#include <algorithm>
#include <limits>
#include <map>
#include <mutex>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"

#ifndef MOTODRUM_ASSET_DIR
#define MOTODRUM_ASSET_DIR "assets"
#endif

namespace engine {

namespace {

using FileMap = std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>>;

// The mutex guards both other fields. A Load that finds no files still sets loaded, so an empty
// folder is not read again at each lookup.
struct Store {
    std::mutex mutex;
    bool loaded = false;
    FileMap files;
};

Store& TheStore() {
    static Store store;
    return store;
}

FileMap ReadFolder(const std::filesystem::path& folder) {
    FileMap files;
    std::error_code error;
    std::vector<std::filesystem::path> paths;
    // The error_code overloads report a missing folder without throwing. Any listing error gives
    // up the whole folder and returns an empty map.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->path().extension() == ".json") paths.push_back(it->path());
    if (error) {
        Log::Error("Settings: cannot list ", folder.string(), ": ", error.message());
        return files;
    }
    // Directory order is unspecified; sorting keeps the order of reading and logging the same from
    // run to run.
    std::sort(paths.begin(), paths.end());

    for (const std::filesystem::path& path : paths) {
        const std::string fileName = path.filename().string();
        std::optional<std::string> text = Files::ReadAll(path);
        if (!text) {
            Log::Error("Settings: cannot read ", fileName, "; ignored");
            continue;
        }
        std::optional<nlohmann::json> value = ParseJson(*text, fileName);
        if (!value || !value->is_object()) {
            Log::Error("Settings: ", fileName, " is not a JSON object; ignored");
            continue;
        }
        files.emplace(path.stem().string(), std::make_shared<const nlohmann::json>(std::move(*value)));
    }
    return files;
}

// Lets code that runs before the start-up Load (and tests without set-up) see the game's settings.
void EnsureLoaded() {
    bool loaded;
    {
        // The lock must be gone before Load is called, because Load takes the same non-recursive
        // mutex.
        std::lock_guard lock(TheStore().mutex);
        loaded = TheStore().loaded;
    }
    if (!loaded) Settings::Load();
}

// A copy, so the caller may convert it while settings are reloaded elsewhere.
std::optional<nlohmann::json> FindValue(std::string_view name, std::string_view key) {
    std::shared_ptr<const nlohmann::json> file = Settings::Get(name);
    if (!file) return std::nullopt;
    auto it = file->find(key);
    if (it == file->end()) return std::nullopt;
    return *it;
}

} // namespace

std::filesystem::path Settings::DefaultFolder() { return std::filesystem::path(MOTODRUM_ASSET_DIR) / "settings"; }

size_t Settings::Load(const std::filesystem::path& folder) {
    // The disk is read before the lock is taken, so lookups on other threads wait only for the
    // swap.
    FileMap files = ReadFolder(folder);
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.files = std::move(files);
    store.loaded = true;
    return store.files.size();
}

std::shared_ptr<const nlohmann::json> Settings::Get(std::string_view name) {
    EnsureLoaded();
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    auto it = store.files.find(name);
    return it == store.files.end() ? nullptr : it->second;
}

bool Settings::Has(std::string_view name) { return Get(name) != nullptr; }

std::vector<std::string> Settings::Names() {
    EnsureLoaded();
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    std::vector<std::string> names;
    for (const auto& [name, file] : store.files) names.push_back(name);
    return names;
}

std::string Settings::GetString(std::string_view name, std::string_view key, std::string_view fallback) {
    std::optional<nlohmann::json> value = FindValue(name, key);
    if (!value || !value->is_string()) return std::string(fallback);
    return value->get<std::string>();
}

int Settings::GetInt(std::string_view name, std::string_view key, int fallback) {
    std::optional<nlohmann::json> value = FindValue(name, key);
    if (!value || !value->is_number_integer()) return fallback;
    if (value->is_number_unsigned()) {
        // Compared as unsigned, so 3000000000 is seen to exceed 2147483647 and gives the fallback
        // instead of wrapping to a negative int. A value written as 2.0 is not an integer and was
        // already turned away above.
        auto number = value->get<std::uint64_t>();
        return number <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(number)
                                                                                     : fallback;
    }
    auto number = value->get<std::int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return fallback;
    return static_cast<int>(number);
}

double Settings::GetDouble(std::string_view name, std::string_view key, double fallback) {
    std::optional<nlohmann::json> value = FindValue(name, key);
    // Integers count as numbers too, so 30 in the file reads as 30.0.
    if (!value || !value->is_number()) return fallback;
    return value->get<double>();
}

bool Settings::GetBool(std::string_view name, std::string_view key, bool fallback) {
    std::optional<nlohmann::json> value = FindValue(name, key);
    if (!value || !value->is_boolean()) return fallback;
    return value->get<bool>();
}

} // namespace engine
