// A FIFO (or any non-regular file) where a data file should be: every file the
// game opens in its data folder is refused without waiting for a writer, said so
// in the log, left in place, and the usual fallback serves instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>

#include "engine/core/Log.h"
#include "engine/platform/AnalyticsQueue.h"
#include "engine/platform/DesktopAppServices.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "game/content/audio/AudioClipCache.h"
#include "game/equipment/ReadWriteEquipsData.h"
#include "tests/platform/PlatformTestSupport.h"

namespace {

using platform_test::TempDir;

bool HoldsAFifo(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.symlink_status().type() == std::filesystem::file_type::fifo) return true;
    return false;
}

// What becomes of the FIFO. The device id is made afresh and written in its
// place: a FIFO holds no id worth keeping.
enum class Afterwards { KeptInPlace, MovedAside, Replaced };

TEST(DataFolderFifo, EveryDataFileOpenRefusesAFifoAtOnceAndKeepsIt) {
    const struct {
        const char* name;
        std::filesystem::path leaf;
        // Runs the game's open of the file; true when the documented fallback served.
        std::function<bool(const std::filesystem::path& folder)> open;
        Afterwards afterwards;
    } files[] = {
        {"inventory", "equipData.json",
         [](const auto& folder) {
             game::ReadWriteEquipsData::UpdateEquipsData((folder / "equipData.json").string());
             return game::ReadWriteEquipsData::GetEquipsDataCopy().empty();
         },
         Afterwards::KeptInPlace},
        {"analytics queue", engine::AnalyticsQueue::FileName,
         [](const auto& folder) {
             engine::AnalyticsQueue queue(folder, 10);
             return queue.Size() == 0;
         },
         Afterwards::MovedAside},
        {"audio clip cache", "cache/engine.v1.wav",
         [](const auto& folder) {
             const game::AudioClipCache cache(folder / "cache", 1);
             return cache.Read("engine").status == game::AudioClipCache::Status::Damaged;
         },
         Afterwards::KeptInPlace},
        {"preferences", engine::SqlitePreferenceStore::FileName,
         [](const auto& folder) {
             engine::SqlitePreferenceStore store(folder, 50);
             store.SetInt("gold", 3);
             return !store.IsOnDisk() && store.GetInt("gold", 0) == 3;
         },
         Afterwards::KeptInPlace},
        {"device id", engine::DesktopAppServices::DeviceIdFileName,
         [](const auto& folder) {
             engine::DesktopAppOptions options;
             options.dataDir = folder;
             options.machineIdFile = folder / "no-machine-id";
             engine::DesktopAppServices services(options);
             return services.DeviceUniqueIdentifier().size() == 32;
         },
         Afterwards::Replaced},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        TempDir folder;
        const std::filesystem::path path = folder / file.leaf;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);

        // In a child with a time limit, so a blocking open fails the test instead of hanging it.
        const std::optional<int> faults = platform_test::ExitCodeWithin([&] {
            engine::LogCapture log;
            int bits = file.open(folder.Path()) ? 0 : 1;
            if (!log.Contains(engine::LogLevel::Error, "not a regular file")) bits |= 2;
            return bits;
        });
        ASSERT_TRUE(faults.has_value()) << "opening the " << file.name << " hung on a FIFO";
        EXPECT_EQ(*faults, 0) << "bit 1: the fallback did not serve, bit 2: nothing said in the log";
        switch (file.afterwards) {
        case Afterwards::KeptInPlace:
            EXPECT_EQ(std::filesystem::symlink_status(path).type(), std::filesystem::file_type::fifo);
            break;
        case Afterwards::MovedAside: EXPECT_TRUE(HoldsAFifo(folder.Path())) << "moved aside, not deleted"; break;
        case Afterwards::Replaced: EXPECT_EQ(std::filesystem::symlink_status(path).type(), std::filesystem::file_type::regular); break;
        }
    }
}

} // namespace
