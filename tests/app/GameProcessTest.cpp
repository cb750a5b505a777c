// The game as a process on a data folder: one game per folder, a signal stops it
// cleanly with the conventional status, and a launch clears what killed writes left.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "tests/platform/PlatformTestSupport.h"

using platform_test::TempDir;
using platform_test::WriteFile;

namespace {

const std::filesystem::path kGame = std::filesystem::path(MOTODRUM_TEST_BINARY_DIR) / "motodrum";

// One game process, its stdout and stderr in one file.
class Game {
public:
    Game(const std::filesystem::path& dataDir, std::vector<std::string> args, const std::filesystem::path& output)
        : m_output(output) {
        args.insert(args.begin(), {kGame.string(), "--headless", "--data-dir", dataDir.string()});
        m_pid = ::fork();
        if (m_pid == 0) {
            const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~Game() {
        if (m_pid > 0 && !m_reaped) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    pid_t Pid() const { return m_pid; }
    std::string Output() const { return engine::Files::ReadAll(m_output).value_or(""); }
    bool Said(const std::string& text) const { return Output().find(text) != std::string::npos; }

    // Waits up to `seconds` for the text to appear in the output.
    bool WaitFor(const std::string& text, double seconds) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            if (Said(text)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return Said(text);
    }
    // The exit status, -1 when it has not ended within `seconds` (or died of a signal).
    int Wait(double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int status = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_reaped = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

private:
    std::filesystem::path m_output;
    pid_t m_pid = -1;
    bool m_reaped = false;
};

class GameProcess : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(std::filesystem::exists(kGame)) << kGame << " is not built"; }
    TempDir dir;
};

TEST_F(GameProcess, ASecondGameOnTheSameDataFolderIsRefusedAndSaysWhy) {
    Game first(dir / "data", {}, dir / "first.log");
    ASSERT_TRUE(first.WaitFor("startup: first frame", 60)) << first.Output();

    Game second(dir / "data", {"--frames", "1"}, dir / "second.log");
    EXPECT_EQ(second.Wait(60), 4) << second.Output();
    EXPECT_TRUE(second.Said("in use by process " + std::to_string(first.Pid()))) << second.Output();
    EXPECT_FALSE(second.Said("startup: first frame")) << "the second game ran";

    ::kill(first.Pid(), SIGTERM);
    EXPECT_EQ(first.Wait(60), 128 + SIGTERM) << first.Output();
    // Once the first has gone, the folder is free again.
    Game third(dir / "data", {"--frames", "1"}, dir / "third.log");
    EXPECT_EQ(third.Wait(60), 0) << third.Output();
}

TEST_F(GameProcess, ASignalEndsTheLoopCleanlyWithTheConventionalStatus) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        Game game(dir / "data", {}, dir / ("game-" + std::to_string(signal) + ".log"));
        ASSERT_TRUE(game.WaitFor("startup: first frame", 60)) << game.Output();
        ::kill(game.Pid(), signal);
        EXPECT_EQ(game.Wait(60), 128 + signal) << game.Output();
        // The loop ended and the shutdown ran, as on quit.
        EXPECT_TRUE(game.Said("stopped after ")) << game.Output();
    }
}

// Headless, nothing hears a clip or sees a picture: a race on an empty data folder
// renders no audio and paints nothing, so no cache file is made.
TEST_F(GameProcess, AHeadlessRaceMakesNoSoundAndPaintsNoPicture) {
    const std::filesystem::path data = dir / "data";
    Game game(data, {"--autoplay", "--races", "1", "--seed", "7"}, dir / "game.log");
    ASSERT_EQ(game.Wait(120), 0) << game.Output();
    EXPECT_TRUE(game.Said("race 1: ")) << game.Output();
    EXPECT_TRUE(game.Said("14 clips registered by length")) << game.Output();
    EXPECT_TRUE(game.Said("0 read from the cache (0 of them ahead), 0 painted")) << game.Output();
    std::vector<std::string> cached;
    std::error_code error;
    if (std::filesystem::exists(data / "cache", error))
        for (const auto& e : std::filesystem::recursive_directory_iterator(data / "cache", error))
            if (e.is_regular_file()) cached.push_back(e.path().filename().string());
    EXPECT_TRUE(cached.empty()) << cached.size() << " cache files, the first " << cached.front();
}

TEST_F(GameProcess, ALaunchRemovesTheTemporariesOfKilledWrites) {
    const std::filesystem::path data = dir / "data";
    WriteFile(data / ".equipData.json.Zz9Yy8", std::string(4096, 'x'));
    WriteFile(data / "cache" / "audio" / ".MusicBG_Heavy.v1.wav.Aa1Bb2", std::string(4096, 'x'));
    WriteFile(data / ".notes.txt.Ab12Cd" / "inside", "a folder of that name is not a temporary");
    Game game(data, {"--frames", "1"}, dir / "game.log");
    ASSERT_EQ(game.Wait(60), 0) << game.Output();
    EXPECT_FALSE(std::filesystem::exists(data / ".equipData.json.Zz9Yy8"));
    EXPECT_FALSE(std::filesystem::exists(data / "cache" / "audio" / ".MusicBG_Heavy.v1.wav.Aa1Bb2"));
    EXPECT_TRUE(std::filesystem::exists(data / ".notes.txt.Ab12Cd" / "inside"));
}

} // namespace
