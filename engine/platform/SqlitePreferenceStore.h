// The game's preference store: one SQLite table in the data folder, written
// through, so every Set and Delete is on disk when it returns (inside a batch:
// when the batch commits).
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "engine/platform/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePreferenceStore : public PreferenceStore {
public:
    static constexpr const char* FileName = "prefs.sqlite";
    // A damaged file is renamed to prefs.sqlite.corrupt.N, N counting up from 1
    // (its -wal and -shm files follow it as prefs.sqlite.corrupt.N-wal and -shm).
    static constexpr const char* CorruptSuffix = ".corrupt.";
    // Damaged copies kept; beyond this the oldest goes (logged).
    static constexpr int kKeptDamagedCopies = 5;

    // Opens or creates folder/prefs.sqlite. Only a file that is damaged (not a
    // database, failing its integrity check, holding a foreign table) is logged,
    // moved aside and replaced by an empty store. A file that cannot be opened for
    // another reason (permissions, not a regular file, locked by another process
    // past `lockWaitMs`) is left as it is: the store then works in memory only,
    // IsOnDisk() is false and the reason is logged.
    explicit SqlitePreferenceStore(const std::filesystem::path& folder, int lockWaitMs = 5000);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int GetInt(const std::string& key, int defaultValue) const override;
    float GetFloat(const std::string& key, float defaultValue) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue) const override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    // Nothing to do: each change was committed with synchronous=FULL when it was made.
    void Save() override {}
    // One SQLite transaction; a write that fails inside it makes CommitBatch roll back.
    bool BeginBatch() override;
    bool CommitBatch() override;
    void RollbackBatch() override;

    bool IsOnDisk() const { return m_onDisk; }
    const std::filesystem::path& FilePath() const { return m_path; }

private:
    enum class ValueType { Int = 1, Float = 2, String = 3 };
    struct OpenResult;

    OpenResult Open(const std::string& location, int lockWaitMs);
    void Close();
    void MoveAside() const;
    // Why the file cannot be used without being damaged (not a regular file,
    // cannot be opened), or nothing when it is absent or a regular file we may open.
    std::optional<std::string> UnopenableReason() const;
    // True when the key has a row: m_select then stands on it and `type` holds its
    // type. Call FinishSelect once the value is read, found or not.
    bool FindRow(const std::string& key, ValueType& type) const;
    void FinishSelect() const;
    template <class Bind> void Upsert(const std::string& key, ValueType type, Bind bindValue);
    void Execute(sqlite3_stmt* statement, const std::string& what);

    std::filesystem::path m_path;
    bool m_onDisk = false;
    mutable std::mutex m_mutex;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_select = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    bool m_inBatch = false;
    bool m_batchFailed = false;
};

} // namespace engine
