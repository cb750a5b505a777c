/*
 * Keeps typed key-value pairs in an SQLite table through four statements prepared once and reused
 * for the life of the connection. The constructor checks the path, opens the file, moves a damaged
 * one aside and, if the disk cannot be used, falls back to a database in memory. Reads step the
 * shared select and must reset it afterwards; writes bind their values and finish in Execute,
 * which also records failures for an open batch. One mutex guards the connection, the statements
 * and the batch flags, so public reads, writes and batch calls take it while the private helpers
 * expect it to be held.
 */
#include "engine/platform/SqlitePreferenceStore.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* MemoryLocation = ":memory:";

// Only these say the file itself is bad. Anything else (cannot open, busy, disk
// full, read-only) may pass, and moving a good file aside would hide the player's data.
bool MeansDamagedFile(int code) {
    // The low byte of an extended result code is its primary code: SQLITE_CORRUPT_VTAB is 267, and
    // 267 & 255 gives 11, SQLITE_CORRUPT.
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The N of "<file>.corrupt.N" (the copy itself, not its -wal or -shm), or 0.
int DamagedCopyNumber(const std::string& leaf, const std::string& prefix) {
    if (leaf.size() <= prefix.size() || leaf.compare(0, prefix.size(), prefix) != 0) return 0;
    const std::string digits = leaf.substr(prefix.size());
    // Six digits at most keep std::stoi within the range of int. A leaf ending in "3-wal" fails
    // the digit test, so side files are not counted as copies.
    if (digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::stoi(digits);
}

} // namespace

// The outcome of one Open. The constructor moves the file aside only when damaged is set; reason
// is text for the log.
struct SqlitePreferenceStore::OpenResult {
    bool ok = false;
    bool damaged = false;
    std::string reason;
};

SqlitePreferenceStore::SqlitePreferenceStore(const std::filesystem::path& folder, int lockWaitMs)
    : m_path(folder / FileName) {
    std::error_code error;
    // A failure here is not reported on its own: without the folder the open below fails, and the
    // store falls back to memory with that reason.
    std::filesystem::create_directories(folder, error);

    OpenResult result;
    if (std::optional<std::string> reason = UnopenableReason()) {
        result.reason = *reason + "; left as it is";
    } else {
        result = Open(m_path.string(), lockWaitMs);
    }
    // Moving aside is tried once. If the fresh file cannot be opened either, the in-memory
    // fallback below takes over.
    if (!result.ok && result.damaged && std::filesystem::exists(m_path, error)) {
        Log::Error("Prefs: ", m_path.string(), " is unusable (", result.reason, "); moving it aside and starting empty");
        MoveAside();
        result = Open(m_path.string(), lockWaitMs);
    }
    // Taken before the fallback, so a working in-memory store still counts as not on disk.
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
    // The message is copied before Close, since sqlite3_errmsg returns text owned by the
    // connection. SQLite can hand back a handle even when opening fails, so that path must close
    // it too.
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
    // The callback keeps the first column of the latest row. The journal_mode row (such as "wal")
    // comes first and is overwritten by quick_check, whose only row for a sound file is "ok". If
    // the check reports problems, the last one stays in `check` instead.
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

    // IF NOT EXISTS leaves a table of that name untouched whatever its columns are, so a mismatch
    // shows only when the statements are prepared.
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
        // A missing column is reported as plain SQLITE_ERROR, which MeansDamagedFile does not
        // list, so it is passed on as damage explicitly.
        if (code != SQLITE_OK) return failWith(code, (code & 0xff) == SQLITE_ERROR);
    }
    result.ok = true;
    return result;
}

// Also cleans up after an Open that stopped half way: finalizing a null statement does nothing.
// Statements go before the connection, because sqlite3_close_v2 keeps a connection alive while any
// remain. The null pointers left behind are what the other methods test to see that there is no
// store.
void SqlitePreferenceStore::Close() {
    for (sqlite3_stmt** statement : {&m_select, &m_upsert, &m_delete, &m_deleteAll}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

std::optional<std::string> SqlitePreferenceStore::UnopenableReason() const {
    struct stat info {};
    // lstat does not follow links, so a dangling symbolic link is not taken for an absent file; it
    // goes on to the open below and fails there with a reason.
    if (::lstat(m_path.c_str(), &info) != 0 && errno == ENOENT) return std::nullopt;
    // Without O_NONBLOCK a FIFO in place of the file would hold the game here for ever.
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::string("cannot open it: ") + std::strerror(errno);
    // Checking the descriptor rather than the path judges the very file that was opened.
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    if (!regular) return std::string("it is not a regular file");
    return std::nullopt;
}

void SqlitePreferenceStore::MoveAside() const {
    const std::filesystem::path folder = m_path.parent_path();
    const std::string prefix = m_path.filename().string() + CorruptSuffix;
    std::vector<int> kept;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (int n = DamagedCopyNumber(entry.path().filename().string(), prefix)) kept.push_back(n);
    std::sort(kept.begin(), kept.end());
    // Numbers continue from the highest copy and do not fill gaps: with 2, 3 and 5 present the
    // next is 6. The lowest number is therefore the oldest copy, which the removal below relies
    // on.
    const int next = kept.empty() ? 1 : kept.back() + 1;

    // The -wal and -shm files belong to the bad file: they move with it, so the pair
    // can still be looked into, and the fresh file never starts beside another's log.
    auto copyPath = [&](int n, const char* suffix) { return folder / (prefix + std::to_string(n) + suffix); };
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::path from = m_path.string() + suffix;
        if (!std::filesystem::exists(from, error)) continue;
        std::filesystem::rename(from, copyPath(next, suffix), error);
        if (error) Log::Error("Prefs: cannot move ", from.string(), " aside: ", error.message());
    }
    Log::Error("Prefs: the damaged file is kept as ", copyPath(next, "").string());
    kept.push_back(next);

    // With copies 1 to 5 on disk and 6 just added, the list holds six entries, so copy 1 goes
    // together with its side files.
    while (kept.size() > static_cast<size_t>(kKeptDamagedCopies)) {
        const int oldest = kept.front();
        kept.erase(kept.begin());
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(copyPath(oldest, suffix), error);
        Log::Warning("Prefs: more than ", kKeptDamagedCopies, " damaged copies; removed the oldest, ",
                     copyPath(oldest, "").string());
    }
}

// The caller must hold m_mutex until after FinishSelect, because the one shared statement carries
// the current row. A read error is logged and looks like a missing key, so getters then return
// their default.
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

// Resetting ends the read, which would otherwise stay open on the database, and readies the
// statement for the next key.
void SqlitePreferenceStore::FinishSelect() const {
    if (!m_select) return;
    sqlite3_reset(m_select);
    sqlite3_clear_bindings(m_select);
}

int SqlitePreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    std::lock_guard lock(m_mutex);
    ValueType type{};
    int value = defaultValue;
    // The stored type must match exactly: a key written by SetFloat gives the default here, with
    // no conversion. The column has to be read before FinishSelect, which discards the row.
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
        // The text was fetched first, so this byte count refers to its UTF-8 form.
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

// The common path of the three setters: key and type fill parameters 1 and 2, and bindValue must
// fill parameter 3. A conflict replaces type and value together, so a key can change type. Without
// an open store the write is dropped.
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

// For statements that return no rows, so SQLITE_DONE is the one successful result. A failure
// within a batch is remembered, because later writes may succeed and CommitBatch must still refuse
// the whole. The reset runs either way, leaving the statement ready for reuse.
void SqlitePreferenceStore::Execute(sqlite3_stmt* statement, const std::string& what) {
    // Outside a transaction each statement commits on its own, which is what makes a Set durable on return.
    if (sqlite3_step(statement) != SQLITE_DONE) {
        Log::Error("Prefs: cannot ", what, ": ", sqlite3_errmsg(m_db));
        if (m_inBatch) m_batchFailed = true;
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

bool SqlitePreferenceStore::BeginBatch() {
    std::lock_guard lock(m_mutex);
    // Batches do not nest: a second begin returns false and leaves the first one running.
    if (!m_db || m_inBatch) return false;
    // IMMEDIATE takes the write lock now, so the commit cannot meet a busy file half way.
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Error("Prefs: cannot begin a transaction: ", sqlite3_errmsg(m_db));
        return false;
    }
    // The mutex is released on return, so writes from any thread through this store join the
    // transaction until it ends.
    m_inBatch = true;
    m_batchFailed = false;
    return true;
}

bool SqlitePreferenceStore::CommitBatch() {
    std::lock_guard lock(m_mutex);
    if (!m_inBatch) return false;
    // Cleared first, so the store has left the batch whichever way the commit turns out.
    m_inBatch = false;
    bool kept = !m_batchFailed;
    if (kept && sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Error("Prefs: cannot commit a transaction: ", sqlite3_errmsg(m_db));
        kept = false;
    }
    // A failed COMMIT may leave the transaction open; none of it may stay.
    if (!kept && !sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return kept;
}

void SqlitePreferenceStore::RollbackBatch() {
    std::lock_guard lock(m_mutex);
    // Does nothing once CommitBatch has ended the batch, so a caller may roll back on every exit
    // path.
    if (!m_inBatch) return;
    m_inBatch = false;
    // SQLite may already have rolled back by itself after an error such as a full disk. Autocommit
    // is then on again, and another ROLLBACK would fail.
    if (!sqlite3_get_autocommit(m_db) && sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK)
        Log::Error("Prefs: cannot roll a transaction back: ", sqlite3_errmsg(m_db));
}

} // namespace engine
