#include "engine/platform/Prefs.h"

#include <mutex>
#include <utility>

#include "engine/platform/MemoryPreferenceStore.h"

namespace engine {

namespace {

struct Installed {
    std::mutex mutex;
    std::unique_ptr<PreferenceStore> store = std::make_unique<MemoryPreferenceStore>();
};

Installed& TheInstalled() {
    static Installed installed;
    return installed;
}

// The lock spans the call so Install cannot free the store under a caller on another thread.
template <class Call> auto WithStore(Call call) {
    Installed& installed = TheInstalled();
    std::lock_guard lock(installed.mutex);
    return call(*installed.store);
}

} // namespace

void Prefs::Install(std::unique_ptr<PreferenceStore> store) {
    if (!store) store = std::make_unique<MemoryPreferenceStore>();
    std::unique_ptr<PreferenceStore> old;
    {
        Installed& installed = TheInstalled();
        std::lock_guard lock(installed.mutex);
        old = std::exchange(installed.store, std::move(store));
    }
    // The old store closes here, outside the lock.
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
    return WithStore([&](PreferenceStore& store) { return store.GetInt(key, defaultValue); });
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
    return WithStore([&](PreferenceStore& store) { return store.GetFloat(key, defaultValue); });
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    return WithStore([&](PreferenceStore& store) { return store.GetString(key, defaultValue); });
}

void Prefs::SetInt(const std::string& key, int value) {
    WithStore([&](PreferenceStore& store) { store.SetInt(key, value); });
}

void Prefs::SetFloat(const std::string& key, float value) {
    WithStore([&](PreferenceStore& store) { store.SetFloat(key, value); });
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    WithStore([&](PreferenceStore& store) { store.SetString(key, value); });
}

bool Prefs::HasKey(const std::string& key) {
    return WithStore([&](PreferenceStore& store) { return store.HasKey(key); });
}

void Prefs::DeleteKey(const std::string& key) {
    WithStore([&](PreferenceStore& store) { store.DeleteKey(key); });
}

void Prefs::DeleteAll() {
    WithStore([](PreferenceStore& store) { store.DeleteAll(); });
}

void Prefs::Save() {
    WithStore([](PreferenceStore& store) { store.Save(); });
}

} // namespace engine
