#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "tests/platform/PlatformTestSupport.h"

using namespace engine;
using platform_test::TempDir;
using platform_test::WriteFile;

namespace {

// Both stores must keep the same promises, or tests on the double prove nothing about the game.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<PreferenceStore>(const std::filesystem::path&)> make;
};

class EveryStore : public ::testing::TestWithParam<StoreKind> {
protected:
    TempDir dir;
    std::unique_ptr<PreferenceStore> store = GetParam().make(dir.Path());
};

void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }

INSTANTIATE_TEST_SUITE_P(
    Prefs, EveryStore,
    ::testing::Values(
        StoreKind{"Memory", [](const std::filesystem::path&) { return std::make_unique<MemoryPreferenceStore>(); }},
        StoreKind{"Sqlite",
                  [](const std::filesystem::path& dir) { return std::make_unique<SqlitePreferenceStore>(dir); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(EveryStore, GetOfAnotherTypeOrAMissingKeyGivesTheDefault) {
    store->SetInt("i", 42);
    store->SetFloat("f", 0.1f);
    store->SetString("s", "text");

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
    store->SetString("gold", "12");
    store->SetInt("gold", 12);
    EXPECT_EQ(store->GetInt("gold", 0), 12);
    EXPECT_EQ(store->GetString("gold", "def"), "def");

    store->SetInt("edge", INT_MIN);
    EXPECT_EQ(store->GetInt("edge", 0), INT_MIN);
    store->SetInt("edge", INT_MAX);
    EXPECT_EQ(store->GetInt("edge", 0), INT_MAX);
}

TEST_P(EveryStore, KeysAndValuesAreKeptVerbatim) {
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
    for (size_t i = 0; i < texts.size(); ++i) store->SetString(texts[i], texts[(i + 1) % texts.size()]);
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(store->HasKey(texts[i]));
        EXPECT_EQ(store->GetString(texts[i], "def"), texts[(i + 1) % texts.size()]);
    }
    EXPECT_FALSE(store->HasKey("nul")) << "a key must not be cut at a NUL byte";
    EXPECT_FALSE(store->HasKey("x"));
}

TEST_P(EveryStore, DeleteKeyAndDeleteAllForgetValues) {
    store->SetInt("a", 1);
    store->SetFloat("b", 2.0f);
    store->SetString("c", "3");

    store->DeleteKey("a");
    store->DeleteKey("never set");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", -1), -1);
    EXPECT_TRUE(store->HasKey("b"));

    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("c"));
    store->SetInt("a", 5);
    EXPECT_EQ(store->GetInt("a", 0), 5);
}

class SqlitePrefs : public ::testing::Test {
protected:
    TempDir dir;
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

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto* store = new SqlitePreferenceStore(dir.Path());
        int faults = 0;
        if (store->GetInt("coins", -1) != 1234) faults |= 1;
        if (store->GetString("rider", "") != "骑手") faults |= 2;
        store->SetInt("fromChild", 77);
        store->SetFloat("coins", 1.5f);
        ::_exit(faults);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "bit 1: int missing in child, bit 2: string missing in child";

    EXPECT_EQ(parent.GetInt("fromChild", 0), 77);
    EXPECT_EQ(parent.GetInt("coins", -1), -1);
    EXPECT_EQ(parent.GetFloat("coins", 0.0f), 1.5f);
    SqlitePreferenceStore fresh(dir.Path());
    EXPECT_EQ(fresh.GetInt("fromChild", 0), 77);
}

void RawSql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

void DamagePages(const std::filesystem::path& file) {
    {
        SqlitePreferenceStore store(file.parent_path());
        for (int i = 0; i < 500; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    auto bytes = *engine::Files::ReadAll(file);
    ASSERT_GT(bytes.size(), 8192u);
    // Page 1 (the header and schema) stays intact, so only the integrity check can tell.
    for (size_t i = 4096 + 100; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
    WriteFile(file, bytes);
}

struct BadFile {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    bool movedAside;
};

TEST_F(SqlitePrefs, UnusableFileIsMovedAsideAndAnEmptyStoreStarts) {
    const BadFile badFiles[] = {
        {"garbage", [](const auto& file) { WriteFile(file, std::string(5000, 'x')); }, true},
        {"foreign table", [](const auto& file) { RawSql(file, "CREATE TABLE prefs (x); INSERT INTO prefs VALUES (1);"); },
         true},
        {"damaged pages", DamagePages, true},
        {"folder in the way", [](const auto& file) { std::filesystem::create_directories(file / "sub"); }, true},
        {"empty file", [](const auto& file) { WriteFile(file, ""); }, false},
    };
    for (const BadFile& bad : badFiles) {
        SCOPED_TRACE(bad.name);
        TempDir folder;
        const auto file = folder / SqlitePreferenceStore::FileName;
        bad.make(file);
        {
            LogCapture log;
            SqlitePreferenceStore store(folder.Path());
            EXPECT_TRUE(store.IsOnDisk());
            EXPECT_EQ(std::filesystem::exists(file.string() + SqlitePreferenceStore::CorruptSuffix), bad.movedAside);
            EXPECT_EQ(log.Contains(LogLevel::Error, SqlitePreferenceStore::FileName), bad.movedAside);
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
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; UPDATE prefs SET value = value;", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    {
        LogCapture log;
        SqlitePreferenceStore store(dir.Path(), 50);
        EXPECT_FALSE(store.IsOnDisk());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "prefs.sqlite"));
        EXPECT_FALSE(std::filesystem::exists(File().string() + SqlitePreferenceStore::CorruptSuffix));
        store.SetInt("gold", 1);
        EXPECT_EQ(store.GetInt("gold", 0), 1);
    }
    sqlite3_close(holder);
    SqlitePreferenceStore after(dir.Path());
    EXPECT_TRUE(after.IsOnDisk());
    EXPECT_EQ(after.GetInt("gold", 0), 500);
}

TEST_F(SqlitePrefs, FolderThatCannotHoldTheFileFallsBackToMemory) {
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

    Prefs::Install(nullptr);
    EXPECT_FALSE(Prefs::HasKey("name"));
    Prefs::SetInt("level", 4);
    EXPECT_EQ(Prefs::GetInt("level"), 4);
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("level"));
}

} // namespace
