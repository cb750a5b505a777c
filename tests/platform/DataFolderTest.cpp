// The data folder's lock and the sweep of temporaries that killed writes left.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "tests/platform/PlatformTestSupport.h"

using namespace engine;
using platform_test::TempDir;
using platform_test::WriteFile;

namespace {

TEST(DataFolderLock, OneHolderAtATimeAcrossProcessesAndItSaysWho) {
    TempDir dir;
    std::unique_ptr<DataFolderLock> first, second;
    std::string why;
    ASSERT_EQ(DataFolderLock::Take(dir.Path(), first, why), DataFolderLock::Outcome::Taken) << why;
    EXPECT_EQ(std::filesystem::status(dir / DataFolderLock::FileName).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    EXPECT_EQ(DataFolderLock::Take(dir.Path(), second, why), DataFolderLock::Outcome::HeldElsewhere);
    EXPECT_EQ(why, "process " + std::to_string(::getpid()));
    EXPECT_EQ(second, nullptr);

    // Another process, as a second game would be: refused while we hold it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::unique_ptr<DataFolderLock> theirs;
        std::string theirWhy;
        ::_exit(DataFolderLock::Take(dir.Path(), theirs, theirWhy) == DataFolderLock::Outcome::HeldElsewhere ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process got the lock";

    first.reset();
    EXPECT_EQ(DataFolderLock::Take(dir.Path(), second, why), DataFolderLock::Outcome::Taken) << "not released";
}

TEST(DataFolderLock, ALockFileThatIsNotAFileIsUnavailableNotHeld) {
    TempDir dir;
    std::filesystem::create_directory(dir / DataFolderLock::FileName);
    std::unique_ptr<DataFolderLock> lock;
    std::string why;
    EXPECT_EQ(DataFolderLock::Take(dir.Path(), lock, why), DataFolderLock::Outcome::Unavailable);
    EXPECT_NE(why.find(DataFolderLock::FileName), std::string::npos) << why;
}

TEST(StaleTemporaries, OnlyOurOwnRegularTemporariesGo) {
    TempDir dir, outside;
    const std::string stale[] = {".equipData.json.Ab12Cd", ".analytics-queue.json.000000",
                                 "cache/audio/.MusicBG_Heavy.v3.wav.q9W8e7"};
    const std::string kept[] = {
        "equipData.json",                    // the file itself
        "equipData.json.Ab12Cd",             // no leading dot
        ".equipData.json.Ab12C",             // five characters, not mkstemp's six
        ".equipData.json.Ab-2Cd",            // not mkstemp's letters
        "..Ab12Cd",                          // no target name
        ".hidden/.equipData.json.Ab12Cd",    // inside a hidden folder: not ours to look into
        "equipData.json.damaged.1",          // a kept damaged copy
        DataFolderLock::FileName,
    };
    for (const std::string& name : stale) WriteFile(dir / name, "cut short");
    for (const std::string& name : kept) WriteFile(dir / name, "keep");
    // Neither through a link nor anything that is not a plain file.
    WriteFile(outside / "target", "someone else's");
    std::filesystem::create_symlink(outside / "target", dir / ".link.Ab12Cd");
    std::filesystem::create_directory_symlink(outside.Path(), dir / "linked");
    WriteFile(outside / ".x.json.Ab12Cd", "someone else's");
    std::filesystem::create_directory(dir / ".folder.Ab12Cd");
    ASSERT_EQ(::mkfifo((dir / ".fifo.Ab12Cd").c_str(), 0600), 0);

    EXPECT_EQ(RemoveStaleTemporaries(dir.Path()), std::size(stale));
    for (const std::string& name : stale) EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
    EXPECT_TRUE(std::filesystem::is_symlink(dir / ".link.Ab12Cd"));
    EXPECT_TRUE(std::filesystem::exists(outside / "target"));
    EXPECT_TRUE(std::filesystem::exists(outside / ".x.json.Ab12Cd"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / ".folder.Ab12Cd"));
    EXPECT_TRUE(std::filesystem::exists(dir / ".fifo.Ab12Cd"));
}

// The sweep must know the names Files really gives its temporaries.
TEST(StaleTemporaries, MatchTheNamesOfAtomicWrites) {
    TempDir dir;
    // What a kill between WriteAtomic's mkstemp and its rename leaves.
    std::string pattern = (dir / ".equipData.json.XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_TRUE(IsAtomicWriteTemporary(std::filesystem::path(pattern).filename().string()));
    ASSERT_TRUE(Files::WriteAtomic(dir / "equipData.json", "{}"));
    EXPECT_EQ(RemoveStaleTemporaries(dir.Path()), 1u);
    EXPECT_EQ(Files::ReadAll(dir / "equipData.json"), "{}");
}

} // namespace
