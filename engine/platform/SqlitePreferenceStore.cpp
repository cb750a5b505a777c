#include "engine/platform/SqlitePreferenceStore.h"

#include <sqlite3.h>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* MemoryLocation = ":memory:";

// Only these say the file itself is bad (or cannot be opened at all). Anything else
// (busy, disk full, read-only) may pass, and moving a good file aside would hide the
// player's data.
bool MeansDamagedFile(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_CANTOPEN;
}

} // namespace

struct SqlitePreferenceStore::OpenResult {
    bool ok = false;
    bool damaged = false;
    std::string reason;
};

SqlitePreferenceStore::SqlitePreferenceStore(const std::filesystem::path& folder, int lockWaitMs)
    : m_path(folder / FileName) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);

    OpenResult result = Open(m_path.string(), lockWaitMs);
    if (!result.ok && result.damaged && std::filesystem::exists(m_path, error)) {
        Log::Error("Prefs: ", m_path.string(), " is unusable (", result.reason, "); moving it aside and starting empty");
        MoveAside();
        result = Open(m_path.string(), lockWaitMs);
    }
    m_onDisk = result.ok;
    if (!result.ok) {
        Log::Error("Prefs: cannot use ", m_path.string(), " (", result.reason,
                   "); preferences will not outlive this run");
        result = Open(MemoryLocation, lockWaitMs);
        if (!result.ok) Log::Error("Prefs: even an in-memory store failed (", result.reason, ")");
    }
}

SqlitePreferenceStore::~SqlitePreferenceStore() { Close(); }

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Open(const std::string& location, int lockWaitMs) {
    OpenResult result;
    auto failWith = [&](int code, bool damaged = false) {
        result.reason = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
        result.damaged = damaged || MeansDamagedFile(code);
        Close();
        return result;
    };

    int code = sqlite3_open_v2(location.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) return failWith(code);
    sqlite3_extended_result_codes(m_db, 1);
    // A second process (a tool, a crashed run's successor) may hold the lock for a moment.
    sqlite3_busy_timeout(m_db, lockWaitMs);

    // Each pragma touches the file, so a bad file shows up here rather than on first use.
    std::string check;
    const char* setup = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA quick_check;";
    code = sqlite3_exec(
        m_db, setup,
        [](void* out, int columns, char** values, char**) {
            if (columns > 0 && values[0]) *static_cast<std::string*>(out) = values[0];
            return 0;
        },
        &check, nullptr);
    if (code != SQLITE_OK) return failWith(code);
    if (check != "ok") {
        Close();
        result.reason = "integrity check failed";
        result.damaged = true;
        return result;
    }

    code = sqlite3_exec(m_db,
                        "CREATE TABLE IF NOT EXISTS prefs ("
                        "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL)",
                        nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return failWith(code);

    // A file holding some other "prefs" table fails here, and counts as damaged.
    struct {
        sqlite3_stmt** statement;
        const char* sql;
    } const statements[] = {
        {&m_select, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&m_upsert, "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&m_delete, "DELETE FROM prefs WHERE key = ?1"},
        {&m_deleteAll, "DELETE FROM prefs"},
    };
    for (const auto& entry : statements) {
        code = sqlite3_prepare_v3(m_db, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, entry.statement, nullptr);
        if (code != SQLITE_OK) return failWith(code, (code & 0xff) == SQLITE_ERROR);
    }
    result.ok = true;
    return result;
}

void SqlitePreferenceStore::Close() {
    for (sqlite3_stmt** statement : {&m_select, &m_upsert, &m_delete, &m_deleteAll}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void SqlitePreferenceStore::MoveAside() const {
    // The -wal and -shm files belong to the bad file: they move with it, so the pair
    // can still be looked into, and the fresh file never starts beside another's log.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::path from = m_path.string() + suffix;
        std::filesystem::path to = m_path.string() + CorruptSuffix + suffix;
        std::error_code error;
        if (!std::filesystem::exists(from, error)) continue;
        std::filesystem::remove_all(to, error);
        std::filesystem::rename(from, to, error);
        if (error) Log::Error("Prefs: cannot move ", from.string(), " aside: ", error.message());
    }
}

bool SqlitePreferenceStore::FindRow(const std::string& key, ValueType& type) const {
    if (!m_select) return false;
    sqlite3_bind_text(m_select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int code = sqlite3_step(m_select);
    if (code == SQLITE_ROW) {
        type = static_cast<ValueType>(sqlite3_column_int(m_select, 0));
        return true;
    }
    if (code != SQLITE_DONE) Log::Error("Prefs: cannot read key ", key, ": ", sqlite3_errmsg(m_db));
    return false;
}

void SqlitePreferenceStore::FinishSelect() const {
    if (!m_select) return;
    sqlite3_reset(m_select);
    sqlite3_clear_bindings(m_select);
}

int SqlitePreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    std::lock_guard lock(m_mutex);
    ValueType type{};
    int value = defaultValue;
    if (FindRow(key, type) && type == ValueType::Int) value = static_cast<int>(sqlite3_column_int64(m_select, 1));
    FinishSelect();
    return value;
}

float SqlitePreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    std::lock_guard lock(m_mutex);
    ValueType type{};
    float value = defaultValue;
    if (FindRow(key, type) && type == ValueType::Float) value = static_cast<float>(sqlite3_column_double(m_select, 1));
    FinishSelect();
    return value;
}

std::string SqlitePreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    std::lock_guard lock(m_mutex);
    ValueType type{};
    std::string value = defaultValue;
    if (FindRow(key, type) && type == ValueType::String) {
        // Text may hold NUL bytes; the byte count, not the terminator, says where it ends.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_select, 1));
        value.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(m_select, 1)));
    }
    FinishSelect();
    return value;
}

bool SqlitePreferenceStore::HasKey(const std::string& key) const {
    std::lock_guard lock(m_mutex);
    ValueType type{};
    bool found = FindRow(key, type);
    FinishSelect();
    return found;
}

template <class Bind> void SqlitePreferenceStore::Upsert(const std::string& key, ValueType type, Bind bindValue) {
    std::lock_guard lock(m_mutex);
    if (!m_upsert) return;
    sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(m_upsert, 2, static_cast<int>(type));
    bindValue(m_upsert);
    Execute(m_upsert, "save key " + key);
}

void SqlitePreferenceStore::SetInt(const std::string& key, int value) {
    Upsert(key, ValueType::Int, [value](sqlite3_stmt* statement) { sqlite3_bind_int64(statement, 3, value); });
}

void SqlitePreferenceStore::SetFloat(const std::string& key, float value) {
    Upsert(key, ValueType::Float, [value](sqlite3_stmt* statement) { sqlite3_bind_double(statement, 3, value); });
}

void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    Upsert(key, ValueType::String, [&value](sqlite3_stmt* statement) {
        sqlite3_bind_text(statement, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(m_mutex);
    if (!m_delete) return;
    sqlite3_bind_text(m_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    Execute(m_delete, "delete key " + key);
}

void SqlitePreferenceStore::DeleteAll() {
    std::lock_guard lock(m_mutex);
    if (!m_deleteAll) return;
    Execute(m_deleteAll, "delete every key");
}

void SqlitePreferenceStore::Execute(sqlite3_stmt* statement, const std::string& what) {
    // Outside a transaction each statement commits on its own, which is what makes a Set durable on return.
    if (sqlite3_step(statement) != SQLITE_DONE) Log::Error("Prefs: cannot ", what, ": ", sqlite3_errmsg(m_db));
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

} // namespace engine
