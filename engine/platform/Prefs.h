// Preferences for the whole game, through whichever store is installed. Until
// the game installs its SQLite store, a memory store answers, so tests need no set-up.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/PreferenceStore.h"

namespace engine {

class Prefs {
public:
    // Takes over the store; null puts a fresh memory store back.
    static void Install(std::unique_ptr<PreferenceStore> store);

    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
};

} // namespace engine
