// Preferences for the whole game, through whichever store is installed. Until
// the game installs its SQLite store, a memory store answers, so tests need no set-up.
#pragma once

#include <functional>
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

    // True while a PrefsTransaction is open.
    static bool InTransaction();
    // Inside a transaction: `undo` runs if the transaction is rolled back (newest
    // first), to put an in-memory copy of a value back. Outside one it is dropped.
    static void OnRollback(std::function<void()> undo);
};

// Writes that belong together (a race's rewards, a price and its goods): every
// Prefs write between construction and Commit lands in one store batch. A scope
// opened inside another joins it and only the outermost commits. A scope left
// without Commit, a failed write or a failed commit undoes the whole batch, in
// the store and through the OnRollback steps. Main thread only.
class PrefsTransaction {
public:
    PrefsTransaction();
    // Without a Commit: the batch is rolled back (an inner scope dooms the outer one).
    ~PrefsTransaction();
    PrefsTransaction(const PrefsTransaction&) = delete;
    PrefsTransaction& operator=(const PrefsTransaction&) = delete;

    // True when the writes are kept; for an inner scope, when the outer one can still keep them.
    [[nodiscard]] bool Commit();

private:
    bool Finish(bool keep);

    bool m_outer = false;
    bool m_finished = false;
};

} // namespace engine
