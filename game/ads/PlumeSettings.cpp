/*
 * Turns the settings JSON into a loader and keeps the engine's resource registry in step with the
 * file. FromJson reads the four halves into one settings object; Find asks the registry first and
 * falls back to the file through FromJson. Successive Find calls share the weak pointer in
 * LoaderFromFile, which tells a loader read from the file, and so replaceable, from one registered
 * elsewhere.
 */
#include "game/ads/PlumeSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Settings.h"

namespace Plume::Mob {

namespace {

// The loader that Find() made from the settings file last; a loader registered
// by anyone else is left in place.
std::weak_ptr<PlumeMobLoader>& LoaderFromFile() {
    static std::weak_ptr<PlumeMobLoader> loader;
    return loader;
}

template <class Record>
bool ReadHalf(const nlohmann::json& value, const char* key, std::optional<Record>& out) {
    auto it = value.find(key);
    // An absent or null key counts as success and leaves the output empty; only a value that
    // FromJson rejects returns false.
    if (it == value.end() || it->is_null()) return true;
    std::string error;
    out = Record::FromJson(*it, &error);
    if (!out) {
        engine::Log::Error("[PlumeMob] Settings asset \"", PlumeMobLoader::DEFAULT_ASSET_NAME, "\": ", key, ".",
                           error, " cannot be read");
        return false;
    }
    return true;
}

} // namespace

std::shared_ptr<PlumeMobLoader> PlumeMobLoader::FromJson(const nlohmann::json& value) {
    if (!value.is_object()) return nullptr;
    auto settings = std::make_shared<PlumeSettings>();
    // The chain stops at the first half that fails, so only that one is logged.
    if (!ReadHalf(value, "AndroidAdSlots", settings->AndroidAdSlots) ||
        !ReadHalf(value, "iOSAdSlots", settings->iOSAdSlots) ||
        !ReadHalf(value, "AndroidAnalytics", settings->AndroidAnalytics) ||
        !ReadHalf(value, "iOSAnalytics", settings->iOSAnalytics))
        return nullptr;
    const bool empty = !settings->AndroidAdSlots && !settings->iOSAdSlots && !settings->AndroidAnalytics &&
                       !settings->iOSAnalytics;
    return std::make_shared<PlumeMobLoader>(empty ? nullptr : std::shared_ptr<const PlumeSettings>(settings));
}

std::shared_ptr<PlumeMobLoader> PlumeMobLoader::Find() {
    const bool registered = engine::Resources::Has<PlumeMobLoader>(DEFAULT_ASSET_NAME);
    std::shared_ptr<PlumeMobLoader> current =
        registered ? engine::Resources::Load<PlumeMobLoader>(DEFAULT_ASSET_NAME) : nullptr;
    // If the registered loader is the one remembered here, the test fails and the file is read
    // again.
    if (registered && current && current != LoaderFromFile().lock()) return current;

    // Read anew on every call, so an edited or removed file is seen at once.
    std::shared_ptr<const nlohmann::json> file = engine::Settings::Get(DEFAULT_ASSET_NAME);
    std::shared_ptr<PlumeMobLoader> loader = file ? FromJson(*file) : nullptr;
    // When the name is registered but the file gives no loader, null is registered in place of the
    // earlier one.
    if (loader || registered) engine::Resources::Register<PlumeMobLoader>(DEFAULT_ASSET_NAME, loader);
    LoaderFromFile() = loader;
    if (!loader) engine::Log::Warning("[PlumeMob] No settings asset \"", DEFAULT_ASSET_NAME, "\"");
    return loader;
}

} // namespace Plume::Mob
