/*
 * Checks that preferences survive what a running game can meet: type changes, batches, process
 * kills, damaged files, locked files and paths that cannot be opened. The value-parameterized part
 * runs the same expectations against the in-memory store and the SQLite store, the fixture
 * building a fresh one per test. The transaction and facade tests go through Prefs, which is
 * process-wide state, so they install a known store first. The SQLite tests work on a real file in
 * a temporary folder and usually reopen it with a second store to see what reached the disk. Tests
 * that kill or might hang do their work in a child process, which answers through its exit code.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "tests/platform/FailingPreferenceStore.h"
#include "tests/platform/PlatformTestSupport.h"

using namespace engine;
using platform_test::TempDir;
using platform_test::WriteFile;

namespace {

// Both stores must keep the same promises, or tests on the double prove nothing about the game.
struct StoreKind {
    // Becomes part of the test's name, so it must consist of characters GoogleTest accepts there,
    // such as letters and digits.
    const char* name;
    // Receives the test's temporary folder. The memory variant ignores it, which lets the fixture
    // build either store with the same call.
    std::function<std::unique_ptr<PreferenceStore>(const std::filesystem::path&)> make;
};

class EveryStore : public ::testing::TestWithParam<StoreKind> {
protected:
    TempDir dir;
    // Declared after dir on purpose: members are built in order and destroyed in reverse, so the
    // folder exists before the store opens its file and is still there when the store closes it.
    std::unique_ptr<PreferenceStore> store = GetParam().make(dir.Path());
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// StoreKind. Without it a failing test would print the parameter as raw bytes.
void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }

// Each TEST_P below runs once per kind, for example as
// Prefs/EveryStore.KeysAndValuesAreKeptVerbatim/Sqlite.
INSTANTIATE_TEST_SUITE_P(
    Prefs, EveryStore,
    ::testing::Values(
        StoreKind{"Memory", [](const std::filesystem::path&) { return std::make_unique<MemoryPreferenceStore>(); }},
        StoreKind{"Sqlite",
                  [](const std::filesystem::path& dir) { return std::make_unique<SqlitePreferenceStore>(dir); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(EveryStore, GetOfAnotherTypeOrAMissingKeyGivesTheDefault) {
    store->SetInt("i", 42);
    // 0.1f has no exact binary form, yet the read below compares with plain equality: a float must
    // come back bit for bit, so a store may widen it to double but not round it through short
    // text.
    store->SetFloat("f", 0.1f);
    store->SetString("s", "text");

    // Each row reads one key through all three getters, and at most one column holds the stored
    // value. The row "f" expects -7 from GetInt, so a float is not truncated to 0, and "I" shows
    // that keys are case-sensitive.
    const struct {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    } cases[] = {
        // defaults: int -7, float -7.5, string "def"
        {"i", 42, -7.5f, "def"},
        {"f", -7, 0.1f, "def"},
        {"s", -7, -7.5f, "text"},
        {"missing", -7, -7.5f, "def"},
        {"I", -7, -7.5f, "def"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->GetInt(c.key, -7), c.asInt);
        EXPECT_EQ(store->GetFloat(c.key, -7.5f), c.asFloat);
        EXPECT_EQ(store->GetString(c.key, "def"), c.asString);
    }
}

TEST_P(EveryStore, SettingAnotherTypeReplacesTheValueAndItsType) {
    // The text "12" would convert cleanly to the number 12, so this pair shows that the last
    // setter decides the type: afterwards GetInt gives 12 and GetString falls back to "def".
    store->SetString("gold", "12");
    store->SetInt("gold", 12);
    EXPECT_EQ(store->GetInt("gold", 0), 12);
    EXPECT_EQ(store->GetString("gold", "def"), "def");

    // Both ends of the int range must survive, which a store that keeps numbers in a narrower or a
    // floating type could not promise.
    store->SetInt("edge", INT_MIN);
    EXPECT_EQ(store->GetInt("edge", 0), INT_MIN);
    store->SetInt("edge", INT_MAX);
    EXPECT_EQ(store->GetInt("edge", 0), INT_MAX);
}

TEST_P(EveryStore, KeysAndValuesAreKeptVerbatim) {
    // Text that breaks careless storage: quotes, an SQL fragment, LIKE and GLOB wildcards, a
    // parameter marker, multi-byte UTF-8, an embedded NUL and a long run. The explicit length 10
    // (3 + 1 + 6) is needed because the constructor without a length would stop at the NUL.
    const std::vector<std::string> texts = {
        "",
        "it's",
        "say \"hi\"",
        "x'); DROP TABLE prefs; --",
        "%_*?",
        "?1",
        "金币 💎",
        std::string("nul\0inside", 10),
        std::string(10000, 'k'),
    };
    // Every text serves once as a key and once as a value: text i is stored with text i + 1, and
    // the last of the nine wraps round to the first. Neighbours differ, so a mixed-up key shows as
    // a wrong value.
    for (size_t i = 0; i < texts.size(); ++i) store->SetString(texts[i], texts[(i + 1) % texts.size()]);
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(store->HasKey(texts[i]));
        EXPECT_EQ(store->GetString(texts[i], "def"), texts[(i + 1) % texts.size()]);
    }
    EXPECT_FALSE(store->HasKey("nul")) << "a key must not be cut at a NUL byte";
    // Would be found if the SQL fragment above had been cut at its quote.
    EXPECT_FALSE(store->HasKey("x"));
}

TEST_P(EveryStore, DeleteKeyAndDeleteAllForgetValues) {
    store->SetInt("a", 1);
    store->SetFloat("b", 2.0f);
    store->SetString("c", "3");

    store->DeleteKey("a");
    // Deleting a key that does not exist is allowed and must leave the other keys alone.
    store->DeleteKey("never set");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", -1), -1);
    EXPECT_TRUE(store->HasKey("b"));

    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("c"));
    // DeleteAll empties the store but must leave it usable, so a key deleted earlier can be set
    // again.
    store->SetInt("a", 5);
    EXPECT_EQ(store->GetInt("a", 0), 5);
}

TEST_P(EveryStore, ABatchLandsWholeOrNotAtAll) {
    store->SetInt("level", 1);
    store->SetString("name", "old");

    // The first batch covers the three kinds of change a rollback has to undo: an overwritten
    // value, a new key and a deleted key. After it level is 1 again, gold is gone and name is back
    // to "old".
    ASSERT_TRUE(store->BeginBatch());
    // The refused call must not disturb the batch already open, since the writes below still
    // belong to it and are rolled back together.
    EXPECT_FALSE(store->BeginBatch()) << "batches do not nest in a store";
    store->SetInt("level", 2);
    store->SetInt("gold", 100);
    store->DeleteKey("name");
    EXPECT_EQ(store->GetInt("level", 0), 2) << "the batch reads its own writes";
    store->RollbackBatch();
    EXPECT_EQ(store->GetInt("level", 0), 1);
    EXPECT_FALSE(store->HasKey("gold"));
    EXPECT_EQ(store->GetString("name", ""), "old");

    // Also shows that a rollback closes the batch, as a new one could not begin otherwise.
    ASSERT_TRUE(store->BeginBatch());
    store->SetInt("level", 3);
    store->SetInt("gold", 130);
    EXPECT_TRUE(store->CommitBatch());
    EXPECT_EQ(store->GetInt("level", 0), 3);
    EXPECT_EQ(store->GetInt("gold", 0), 130);
    store->SetInt("after", 1); // back to one commit per write
    EXPECT_EQ(store->GetInt("after", 0), 1);
}

class PrefsTransactions : public ::testing::Test {
protected:
    // Installing null gives Prefs a new, empty memory store. It is done on both sides because the
    // installed store outlives a test, and a leftover one would leak its values or its failing
    // commit into the next.
    void SetUp() override { Prefs::Install(nullptr); }
    void TearDown() override { Prefs::Install(nullptr); }
};

TEST_F(PrefsTransactions, InnerScopesJoinTheOuterOneAndAnyFailureUndoesEverything) {
    // The transaction lands only if the inner scope commits, the outer scope commits and the store
    // accepts it. Each row after the first breaks exactly one of these, and each time gold must
    // return from 20 to 10 and level must vanish.
    const struct {
        const char* name;
        bool innerCommits, outerCommits, storeFails;
        bool kept;
    } cases[] = {
        {"all commit", true, true, false, true},
        {"the inner scope is left without a commit", false, true, false, false},
        {"the outer scope is left without a commit", true, false, false, false},
        {"the store refuses the commit", true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.storeFails) Prefs::Install(std::make_unique<platform_test::CommitFailingStore>());
        else Prefs::Install(nullptr);
        // Set before any transaction starts, so 10 is the value a rollback has to bring back. In
        // the last row this write must succeed although the store refuses commits.
        Prefs::SetInt("gold", 10);
        // Lives outside the block because the undo steps write to it by reference and may run as
        // late as the outer scope's destructor.
        std::vector<std::string> undone;
        // Stays empty when the outer scope is left without a commit, so the check of the commit's
        // result is skipped for that row.
        std::optional<bool> outerResult;
        {
            // Declared before the transactions and so destroyed after them, which keeps capturing
            // while their destructors run.
            LogCapture log;
            PrefsTransaction outer;
            Prefs::SetInt("gold", 20);
            Prefs::OnRollback([&] { undone.push_back("gold"); });
            {
                PrefsTransaction inner;
                EXPECT_TRUE(Prefs::InTransaction());
                Prefs::SetInt("level", 1);
                Prefs::OnRollback([&] { undone.push_back("level"); });
                // Succeeds even in the row where the store refuses, because an inner commit only
                // agrees to the outcome and the store is first asked when the outer scope commits.
                if (c.innerCommits) EXPECT_TRUE(inner.Commit()) << "nothing is decided before the outer scope ends";
            }
            EXPECT_EQ(Prefs::GetInt("level"), 1) << "joined, not yet committed or undone";
            if (c.outerCommits) outerResult = outer.Commit();
        }
        EXPECT_FALSE(Prefs::InTransaction());
        if (outerResult) EXPECT_EQ(*outerResult, c.kept);
        EXPECT_EQ(Prefs::GetInt("gold"), c.kept ? 20 : 10);
        EXPECT_EQ(Prefs::HasKey("level"), c.kept);
        // gold was registered first and level second, so running newest first gives level, then
        // gold. A transaction that landed must run neither.
        const std::vector<std::string> expectedUndo =
            c.kept ? std::vector<std::string>{} : std::vector<std::string>{"level", "gold"};
        EXPECT_EQ(undone, expectedUndo)
            << "undo steps run newest first, and only for a batch that did not land";
    }
    // The last row left the store that refuses commits installed, and with it the commit at the
    // end could not succeed.
    Prefs::Install(nullptr);
    // No transaction is open here, so the step must neither run at once nor be kept for the next
    // transaction. Either would trigger the failure inside it.
    Prefs::OnRollback([] { ADD_FAILURE() << "outside a transaction an undo step is dropped"; });
    PrefsTransaction later;
    EXPECT_TRUE(later.Commit());
}

class SqlitePrefs : public ::testing::Test {
protected:
    TempDir dir;
    // The path the store uses inside dir, for tests that damage, lock or replace the file behind
    // its back.
    std::filesystem::path File() const { return dir / SqlitePreferenceStore::FileName; }
};

TEST_F(SqlitePrefs, ValuesOutliveTheStoreWithoutSave) {
    {
        SqlitePreferenceStore store(dir.Path());
        EXPECT_TRUE(store.IsOnDisk());
        store.SetInt("level", 12);
        store.SetFloat("volume", 0.35f);
        store.SetString("name", "车手'; --");
        store.SetInt("gone", 1);
        // The deletion has to reach the disk just as the writes do, or "gone" would reappear after
        // reopening.
        store.DeleteKey("gone");
    }
    SqlitePreferenceStore reopened(dir.Path());
    EXPECT_EQ(reopened.GetInt("level", 0), 12);
    EXPECT_EQ(reopened.GetFloat("volume", 0.0f), 0.35f);
    EXPECT_EQ(reopened.GetString("name", ""), "车手'; --");
    EXPECT_FALSE(reopened.HasKey("gone"));
}

// The child leaves with _exit, skipping every destructor: what it set must
// already be on disk. The parent keeps its store open all along, as a running game would.
TEST_F(SqlitePrefs, ASecondProcessSeesWhatTheFirstWroteAndBack) {
    SqlitePreferenceStore parent(dir.Path());
    parent.SetInt("coins", 1234);
    parent.SetString("rider", "骑手");

    // The child opens a store of its own, because an SQLite connection must not be used across a
    // fork.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto* store = new SqlitePreferenceStore(dir.Path());
        // A failed expectation in the child would not reach the parent's test result, so each
        // fault sets one bit of the exit status. Both reads failing would give 1 | 2 = 3.
        int faults = 0;
        if (store->GetInt("coins", -1) != 1234) faults |= 1;
        if (store->GetString("rider", "") != "骑手") faults |= 2;
        store->SetInt("fromChild", 77);
        // Changes the type as well as the value, so the parent has to notice both: its GetInt must
        // now give the default -1. A parent answering from values remembered before the fork would
        // still say 1234.
        store->SetFloat("coins", 1.5f);
        ::_exit(faults);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Must be checked before the exit status is read, which means something only for a child that
    // exited by itself.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "bit 1: int missing in child, bit 2: string missing in child";

    EXPECT_EQ(parent.GetInt("fromChild", 0), 77);
    EXPECT_EQ(parent.GetInt("coins", -1), -1);
    EXPECT_EQ(parent.GetFloat("coins", 0.0f), 1.5f);
    SqlitePreferenceStore fresh(dir.Path());
    EXPECT_EQ(fresh.GetInt("fromChild", 0), 77);
}

// A process killed inside a transaction leaves none of it; one killed just after
// the commit leaves all of it.
TEST_F(SqlitePrefs, AKillInsideATransactionLeavesNoneOfItsWrites) {
    {
        SqlitePreferenceStore store(dir.Path());
        store.SetInt("level", 4);
        store.SetInt("gold", 300);
    }
    // The rows share one file and depend on their order. The first is killed before its commit and
    // leaves level 4 and gold 300, from which the second then reaches 5, 430 and 10.
    const struct {
        const char* name;
        bool commitBeforeTheKill;
        int level, gold, diamonds;
    } cases[] = {
        {"killed between the writes", false, 4, 300, 0},
        {"killed after the commit", true, 5, 430, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs in a child process, so neither the Prefs::Install nor the kill touches the test
        // process.
        const std::optional<int> exited = platform_test::ExitCodeWithin([&] {
            Prefs::Install(std::make_unique<SqlitePreferenceStore>(dir.Path()));
            auto* credit = new PrefsTransaction; // never destroyed: the kill comes first
            Prefs::SetInt("level", 5);
            Prefs::SetInt("gold", 430);
            if (c.commitBeforeTheKill) {
                Prefs::SetInt("diamonds", 10);
                if (!credit->Commit()) return 1;
            }
            ::kill(::getpid(), SIGKILL);
            return 2;
        });
        // Death by a signal is reported as 128 plus its number, which differs from the 1 of a
        // refused commit and the 2 of a kill that did not work. Without this check the values
        // below could pass for the wrong reason.
        ASSERT_EQ(exited, 128 + SIGKILL);
        SqlitePreferenceStore after(dir.Path());
        EXPECT_EQ(after.GetInt("level", 0), c.level);
        EXPECT_EQ(after.GetInt("gold", 0), c.gold);
        EXPECT_EQ(after.GetInt("diamonds", 0), c.diamonds);
    }
}

// Goes round the store to put a database on disk that the store itself would not create. It
// returns void because the ASSERT macros need that.
void RawSql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Fills a real store and then overwrites bytes in its later pages, giving a file that still looks
// like a database from its start.
void DamagePages(const std::filesystem::path& file) {
    {
        SqlitePreferenceStore store(file.parent_path());
        // 500 values of 100 bytes make at least 50,000 bytes, far above the 8192 demanded below,
        // so there are pages behind the first one to damage.
        for (int i = 0; i < 500; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    auto bytes = *engine::Files::ReadAll(file);
    // Starts 100 bytes into the second 4096-byte page and hits every seventh byte, so damage is
    // spread over the rest of the file while its size stays the same.
    ASSERT_GT(bytes.size(), 8192u);
    // Page 1 (the header and schema) stays intact, so only the integrity check can tell.
    for (size_t i = 4096 + 100; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
    WriteFile(file, bytes);
}

struct BadFile {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    // False for a file the store can simply use. SQLite takes a zero-length file for a new
    // database, so nothing is lost by keeping it.
    bool movedAside;
};

TEST_F(SqlitePrefs, UnusableFileIsMovedAsideAndAnEmptyStoreStarts) {
    // The rows fail at different depths: no database at all, a valid database whose prefs table
    // has other columns, and the right table with broken pages.
    const BadFile badFiles[] = {
        {"garbage", [](const auto& file) { WriteFile(file, std::string(5000, 'x')); }, true},
        {"foreign table", [](const auto& file) { RawSql(file, "CREATE TABLE prefs (x); INSERT INTO prefs VALUES (1);"); },
         true},
        {"damaged pages", DamagePages, true},
        {"empty file", [](const auto& file) { WriteFile(file, ""); }, false},
    };
    for (const BadFile& bad : badFiles) {
        SCOPED_TRACE(bad.name);
        // A folder per row instead of the fixture's, so each moved file becomes ".corrupt.1" and
        // no row sees the copy of another.
        TempDir folder;
        const auto file = folder / SqlitePreferenceStore::FileName;
        bad.make(file);
        const std::optional<std::string> before = Files::ReadAll(file);
        {
            LogCapture log;
            SqlitePreferenceStore store(folder.Path());
            EXPECT_TRUE(store.IsOnDisk());
            const std::filesystem::path copy = file.string() + ".corrupt.1";
            EXPECT_EQ(std::filesystem::exists(copy), bad.movedAside);
            // SQLite may have touched the header before it gave up, so the size is what must match.
            if (bad.movedAside) EXPECT_EQ(Files::ReadAll(copy).value_or("").size(), before.value_or("").size());
            EXPECT_EQ(log.Contains(LogLevel::Error, SqlitePreferenceStore::FileName), bad.movedAside);
            // The damaged store held key1, so this shows that the replacement starts empty and
            // does not take over whatever was still legible.
            EXPECT_FALSE(store.HasKey("key1"));
            store.SetInt("fresh", 9);
        }
        SqlitePreferenceStore reopened(folder.Path());
        EXPECT_EQ(reopened.GetInt("fresh", 0), 9) << "the replacement store must be a real file";
    }
}

// Busy is not broken: a file another process keeps locked must never be moved aside.
TEST_F(SqlitePrefs, LockedFileIsLeftAloneAndTheRunGoesOnInMemory) {
    {
        SqlitePreferenceStore store(dir.Path());
        store.SetInt("gold", 500);
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &holder), SQLITE_OK);
    // In exclusive mode the connection keeps its lock after the statement has finished, while in
    // the normal mode the lock would be gone at once. The UPDATE takes the write lock without
    // changing a value.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; UPDATE prefs SET value = value;", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    {
        LogCapture log;
        SqlitePreferenceStore store(dir.Path(), 50);
        EXPECT_FALSE(store.IsOnDisk());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "prefs.sqlite"));
        EXPECT_FALSE(std::filesystem::exists(File().string() + ".corrupt.1"));
        // Goes to memory only: the file must still say 500 at the end.
        store.SetInt("gold", 1);
        EXPECT_EQ(store.GetInt("gold", 0), 1);
    }
    // Releases the lock, without which the next store could not open the file either.
    sqlite3_close(holder);
    SqlitePreferenceStore after(dir.Path());
    EXPECT_TRUE(after.IsOnDisk());
    EXPECT_EQ(after.GetInt("gold", 0), 500);
}

// Makes SQLite's own open() of one path fail with EACCES, as a read-protected
// file does for an ordinary user (tests may run as root, whom nothing refuses).
class RefusedBySqlite {
public:
    // Replaces the open function in SQLite's default VFS, which affects the whole process until
    // the destructor runs. Target and the table entry are shared, so only one object may exist at
    // a time.
    explicit RefusedBySqlite(const std::filesystem::path& file) {
        Target() = file.string();
        m_vfs = sqlite3_vfs_find(nullptr);
        m_vfs->xSetSystemCall(m_vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&Open));
    }
    // Passing null puts SQLite's built-in function back.
    ~RefusedBySqlite() { m_vfs->xSetSystemCall(m_vfs, "open", nullptr); }
    // A copy's destructor would end the refusal while the original still counts on it.
    RefusedBySqlite(const RefusedBySqlite&) = delete;
    RefusedBySqlite& operator=(const RefusedBySqlite&) = delete;

private:
    // Static because Open is handed to SQLite as a plain function pointer and has no object to ask
    // for the path.
    static std::string& Target() {
        static std::string target;
        return target;
    }
    // Fails the way the system call does, with -1 and errno set. Paths other than the target go to
    // the real open, so files beside it keep working.
    static int Open(const char* path, int flags, int mode) {
        if (Target() == path) {
            errno = EACCES;
            return -1;
        }
        return ::open(path, flags, mode);
    }
    sqlite3_vfs* m_vfs = nullptr;
};

// Only damage moves a file aside. Whatever else keeps it from being opened may
// pass, and moving it would restart the player's progress from nothing.
TEST_F(SqlitePrefs, AFileThatCannotBeOpenedIsLeftAloneAndTheRunGoesOnInMemory) {
    // In each row something other than damage blocks the file. Only the first keeps the healthy
    // store, so only there can the 500 be read back afterwards.
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path&)> make; // beside a healthy store
        std::function<std::unique_ptr<RefusedBySqlite>(const std::filesystem::path&)> refuse;
        bool readableAfter; // the healthy store opens again once the cause is gone
    } cases[] = {
        {"read-protected", [](const auto&) {},
         [](const auto& file) { return std::make_unique<RefusedBySqlite>(file); }, true},
        {"a folder in the way",
         [](const auto& file) {
             // The subfolder makes the directory non-empty, so a plain remove of the path could
             // not clear it away.
             std::filesystem::remove(file);
             std::filesystem::create_directories(file / "sub");
         },
         nullptr, false},
        {"a FIFO in the way",
         [](const auto& file) {
             std::filesystem::remove(file);
             ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
         },
         nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        const auto file = folder / SqlitePreferenceStore::FileName;
        {
            SqlitePreferenceStore store(folder.Path());
            store.SetInt("gold", 500);
        }
        c.make(file);
        // Looks at the type and not the contents, because reading a FIFO without a writer would
        // block.
        const auto typeBefore = std::filesystem::symlink_status(file).type();
        // In a child with a time limit: a FIFO must not hold the store up for ever.
        const std::optional<int> faults = platform_test::ExitCodeWithin([&] {
            // The null entries make an empty std::function, and calling one throws, hence the test
            // first. The object is created in the child before the store, so it outlasts the store
            // and the parent's SQLite stays unchanged.
            auto refused = c.refuse ? c.refuse(file) : nullptr;
            LogCapture log;
            SqlitePreferenceStore store(folder.Path(), 50);
            int bits = 0;
            if (store.IsOnDisk()) bits |= 1;
            if (!log.Contains(LogLevel::Error, "prefs.sqlite")) bits |= 2;
            store.SetInt("gold", 1);
            if (store.GetInt("gold", 0) != 1) bits |= 4;
            return bits;
        });
        ASSERT_TRUE(faults.has_value()) << "opening the store hung";
        EXPECT_EQ(*faults, 0) << "bit 1: on disk, bit 2: no error logged, bit 4: the memory store failed";
        EXPECT_EQ(std::filesystem::symlink_status(file).type(), typeBefore) << "left as it was";
        // Searches the whole folder for any copy, whatever its number.
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos) << entry.path();
        if (c.readableAfter) {
            SqlitePreferenceStore after(folder.Path());
            EXPECT_TRUE(after.IsOnDisk());
            EXPECT_EQ(after.GetInt("gold", 0), 500);
        }
    }
}

// A second damage must not cost the first copy; only beyond a few does the oldest go.
TEST_F(SqlitePrefs, EveryDamagedCopyIsKeptUpToFiveTheOldestGoingFirst) {
    LogCapture log;
    // Every round overwrites the healthy store left by the round before, so each open meets new
    // damage. Numbers are not reused: damage n ends up in ".corrupt.n", and with five kept out of
    // seven, copies 1 and 2 are gone.
    for (int damage = 1; damage <= 7; ++damage) {
        WriteFile(File(), "damage " + std::to_string(damage) + std::string(5000, 'x'));
        SqlitePreferenceStore store(dir.Path());
        EXPECT_TRUE(store.IsOnDisk());
    }
    for (int copy = 1; copy <= 7; ++copy) {
        SCOPED_TRACE(copy);
        const std::optional<std::string> text = Files::ReadAll(File().string() + ".corrupt." + std::to_string(copy));
        if (copy <= 2) {
            EXPECT_FALSE(text.has_value());
        } else {
            ASSERT_TRUE(text.has_value());
            // "damage " is seven characters long and the number has one digit, so eight characters
            // identify the round.
            EXPECT_EQ(text->substr(0, 8), "damage " + std::to_string(copy));
        }
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "prefs.sqlite.corrupt.1"));
}

TEST_F(SqlitePrefs, FolderThatCannotHoldTheFileFallsBackToMemory) {
    // A regular file stands where the folder should be, so no file can be created below it. Its
    // contents are checked at the end to show it was not replaced.
    WriteFile(dir / "notAFolder", "x");
    LogCapture log;
    SqlitePreferenceStore store(dir / "notAFolder");
    EXPECT_FALSE(store.IsOnDisk());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "prefs.sqlite"));
    store.SetString("still", "works");
    EXPECT_EQ(store.GetString("still", ""), "works");
    EXPECT_EQ(Files::ReadAll(dir / "notAFolder"), "x");
}

TEST(PrefsFacade, ForwardsToTheInstalledStoreAndFallsBackToMemory) {
    auto owned = std::make_unique<MemoryPreferenceStore>();
    // Looks into the store from behind the facade. Prefs owns it from the next line on, so the
    // pointer must not be used after another Install.
    MemoryPreferenceStore* installed = owned.get();
    Prefs::Install(std::move(owned));

    Prefs::SetInt("level", 3);
    Prefs::SetFloat("speed", 1.25f);
    Prefs::SetString("name", "n");
    EXPECT_EQ(installed->GetInt("level", 0), 3);
    EXPECT_EQ(installed->GetFloat("speed", 0.0f), 1.25f);
    EXPECT_EQ(Prefs::GetString("name"), "n");
    EXPECT_EQ(Prefs::GetInt("missing"), 0);
    EXPECT_EQ(Prefs::GetInt("missing", 5), 5);
    Prefs::DeleteKey("level");
    EXPECT_FALSE(installed->HasKey("level"));

    // The stored name is gone because the new memory store starts empty. This also leaves Prefs in
    // a neutral state for later tests.
    Prefs::Install(nullptr);
    EXPECT_FALSE(Prefs::HasKey("name"));
    Prefs::SetInt("level", 4);
    EXPECT_EQ(Prefs::GetInt("level"), 4);
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("level"));
}

} // namespace
