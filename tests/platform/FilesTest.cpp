/*
 * Exercises whole-file reads, atomic replacement and JSON parsing against real temporary folders.
 * The write tests list the folder afterwards, so a leftover temporary fails them just as wrong
 * contents do. One test forks, because the limit it sets could not be undone for the tests that
 * follow. The JSON tests capture the log as well as the result, since a refused text has to leave
 * a warning.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "tests/platform/PlatformTestSupport.h"

using namespace engine;
using platform_test::TempDir;
using platform_test::WriteFile;

namespace {

// directory_iterator promises no order, so the names are sorted to let two listings compare equal.
// Only the top level is listed, dot files included, which is how a leftover temporary would show.
std::vector<std::string> Entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Files, WriteAtomicReplacesTheWholeFileAndLeavesNoTemporaryBehind) {
    TempDir dir;
    const auto path = dir / "inventory.json";
    // Longer than the new content on purpose: 3 bytes written over 4096 without truncation would
    // leave a tail of o's and fail the comparison.
    WriteFile(path, std::string(4096, 'o'));

    ASSERT_TRUE(Files::WriteAtomic(path, "new"));
    EXPECT_EQ(Files::ReadAll(path), "new");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"inventory.json"});
}

TEST(Files, ReadsKeepEveryByteAndRefuseWhatIsNotAFile) {
    TempDir dir;
    // The length is passed because the embedded zero byte would otherwise end the string after
    // "a". The loop below then steps by 7, which shares no factor with 256, so every byte value
    // turns up.
    std::string binary("a\0b\xff\n\r", 6);
    for (int i = 0; binary.size() < 100000; ++i) binary.push_back(static_cast<char>(i * 7));
    ASSERT_TRUE(Files::WriteAtomic(dir / "blob", binary));
    ASSERT_TRUE(Files::WriteAtomic(dir / "empty", ""));
    const struct {
        const char* what;
        std::filesystem::path path;
        // nullopt means nothing could be read, which must stay distinct from the empty string an
        // empty file gives.
        std::optional<std::string> bytes;
    } cases[] = {
        {"a file", dir / "blob", binary},
        {"an empty file", dir / "empty", std::string()},
        {"missing", dir / "missing", std::nullopt},
        {"a folder", dir.Path(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Files::ReadAll(c.path), c.bytes);
        // Straight into the caller's storage, asked for once and only for a file it reads.
        std::string into;
        int asked = 0;
        const std::optional<size_t> got = Files::ReadAllInto(c.path, [&](size_t size) {
            ++asked;
            into.assign(size, '?');
            return into.data();
        });
        // An ASSERT, because *got is dereferenced below whenever bytes are expected.
        ASSERT_EQ(got.has_value(), c.bytes.has_value());
        EXPECT_EQ(asked, c.bytes ? 1 : 0);
        if (c.bytes) {
            EXPECT_EQ(*got, c.bytes->size());
            EXPECT_EQ(into, *c.bytes);
        }
    }
}

struct WriteFailure {
    const char* name;
    const char* target;   // relative to the test folder
    const char* existing; // a file made first, which must come out untouched; may be null
};

// Each target ends in save.json because the log check looks for that name. In the last case the
// existing file sits inside save.json, which makes the target itself a folder.
const WriteFailure writeFailures[] = {
    {"missing folder", "absent/save.json", nullptr},
    {"folder is a file", "plain/save.json", "plain"},
    {"target is a folder", "save.json", "save.json/inside"},
};

TEST(Files, WriteAtomicThatCannotLandReturnsFalseAndTouchesNothing) {
    for (const WriteFailure& failure : writeFailures) {
        SCOPED_TRACE(failure.name);
        TempDir dir;
        if (failure.existing) WriteFile(dir / failure.existing, "old");
        // Taken after the fixture file is made, so any difference later comes from WriteAtomic,
        // including a missing parent folder it might have created.
        const auto before = Entries(dir.Path());
        LogCapture log;

        EXPECT_FALSE(Files::WriteAtomic(dir / failure.target, "new"));
        EXPECT_EQ(Entries(dir.Path()), before);
        if (failure.existing) {
            EXPECT_EQ(Files::ReadAll(dir / failure.existing), "old");
        }
        EXPECT_TRUE(log.Contains(LogLevel::Error, "save.json"));
    }
}

// A write cut off half way (here by a file size limit, as a full disk would)
// must keep the old file and clean up. Run in a child: the limit is process-wide.
TEST(Files, WriteAtomicCutOffMidWayKeepsTheOldFile) {
    TempDir dir;
    const auto path = dir / "save.json";
    WriteFile(path, "old");

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Writing past the limit raises SIGXFSZ, which kills the process by default. Ignored, it
        // lets the write fail with an error that WriteAtomic has to handle.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        LogCapture quiet;
        // 64 KiB against a limit of 1024 bytes, so the failure comes after some data may already
        // be on disk. The child leaves through _exit, which skips the destructors of the objects
        // it copied from the parent.
        bool wrote = Files::WriteAtomic(path, std::string(64 * 1024, 'n'));
        ::_exit(wrote ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WEXITSTATUS means something only after a normal exit; a child killed by a signal stops the
    // test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the cut-off write reported success";
    EXPECT_EQ(Files::ReadAll(path), "old");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"save.json"});
}

TEST(Json, GarbledTextIsAbsentWithAWarningThatQuotesNothing) {
    const char* garbled[] = {
        "",
        "{",
        "{\"key\": }",
        "{\"secret\": \"hunter2\",}",
        "[1, 2",
        "{\"a\": 1} trailing",
        "\"unterminated",
        "{\"bad\": \"\xff\xfe\"}",
        "nul",
    };
    for (const char* text : garbled) {
        SCOPED_TRACE(text);
        LogCapture log;
        EXPECT_EQ(ParseJson(text, "save.json"), std::nullopt);
        EXPECT_EQ(ParseOrderedJson(text, "save.json"), std::nullopt);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "save.json"));
        // Only the case holding that word gives this check its force; the others pass it
        // trivially.
        EXPECT_FALSE(log.Contains("hunter2"));
    }
}

TEST(Json, OrderedParseKeepsTheOrderOfTheText) {
    // The keys are out of alphabetical order on purpose: a parser that sorts them would give
    // alpha, mid, zeta.
    auto value = ParseOrderedJson(R"({"zeta": 1, "alpha": 2, "mid": 3})");
    ASSERT_TRUE(value);
    EXPECT_EQ(DumpJson(*value), R"({"zeta":1,"alpha":2,"mid":3})");
}

TEST(Json, DumpWritesBrokenUtf8AsReplacementCharacters) {
    // 0xff can't occur in UTF-8 and 0xc3 opens a two-byte sequence that is cut off here. Each
    // becomes its own U+FFFD, the bytes EF BF BD, where nlohmann's default dump would throw.
    nlohmann::json value = {{"name", std::string("ok\xff\xc3")}};
    std::string text;
    ASSERT_NO_THROW(text = DumpJson(value));
    EXPECT_EQ(text, "{\"name\":\"ok\xEF\xBF\xBD\xEF\xBF\xBD\"}");
    EXPECT_TRUE(ParseJson(text)) << "what is written must read back";
}

} // namespace
