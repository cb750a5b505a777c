// Small typed values kept between runs, by key. A value remembers its type: a
// Get of another type than was set answers the default, as a missing key does.
// Implementations: SqlitePreferenceStore (the game), MemoryPreferenceStore (tests).
#pragma once

#include <string>

namespace engine {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual int GetInt(const std::string& key, int defaultValue) const = 0;
    virtual float GetFloat(const std::string& key, float defaultValue) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) const = 0;

    // Replaces any earlier value of the key, whatever its type. Failures are logged.
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Makes every change durable. Stores that write through do nothing here.
    virtual void Save() = 0;

    // A batch of writes that lands whole or not at all. These do not nest: callers
    // go through PrefsTransaction (Prefs.h), which joins inner scopes to the outer one.
    // False from BeginBatch means no batch is open and writes commit one by one.
    [[nodiscard]] virtual bool BeginBatch() = 0;
    // False when the batch could not be kept (a write in it or the commit failed);
    // the store then holds what it held before BeginBatch.
    [[nodiscard]] virtual bool CommitBatch() = 0;
    virtual void RollbackBatch() = 0;
};

} // namespace engine
