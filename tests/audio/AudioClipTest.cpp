// Clips whose samples are made on first read: the length is there from the start,
// the maker runs once and only when something reads the samples, and what it makes
// is held to the announced length.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

TEST(AudioClipMadeOnRead, HasItsLengthAtOnceAndMakesItsSamplesOnceWhenFirstRead) {
    std::atomic<int> made{0};
    const AudioClip clip("ping", 4410, 2, [&made] {
        ++made;
        return std::vector<float>(2 * 4410, 0.25f);
    });
    EXPECT_FLOAT_EQ(clip.Length(), 0.1f);
    EXPECT_EQ(clip.Channels(), 2);
    EXPECT_FALSE(clip.HasSamples());
    EXPECT_EQ(made, 0) << "asking the length made nothing";

    // Two threads reading at once still make it once.
    std::thread other([&clip] { (void)clip.Samples(); });
    EXPECT_EQ(clip.Samples().size(), 2u * 4410);
    other.join();
    EXPECT_EQ(clip.Samples()[100], 0.25f);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(clip.HasSamples());

    // A copy taken before the first read shares the making: whichever reads first makes them once.
    const AudioClip early("ping", 10, 1, [&made] {
        ++made;
        return std::vector<float>(10, 0.5f);
    });
    const AudioClip copy = early;
    EXPECT_EQ(copy.Samples().size(), 10u);
    EXPECT_TRUE(early.HasSamples());
    EXPECT_EQ(early.Samples(), copy.Samples());
    EXPECT_EQ(made, 2);
}

TEST(AudioClipMadeOnRead, SamplesOfAnotherLengthAreFittedToTheAnnouncedOneAndLogged) {
    struct Case {
        const char* what;
        size_t made;
    };
    for (const Case c : {Case{"too short", 300}, Case{"too long", 700}, Case{"nothing", 0}}) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        const AudioClip clip("odd", 500, 1, [&c] { return std::vector<float>(c.made, 0.5f); });
        ASSERT_EQ(clip.Samples().size(), 500u);
        EXPECT_EQ(clip.FrameCount(), 500u);
        EXPECT_EQ(clip.Samples().back(), c.made >= 500 ? 0.5f : 0.0f) << "padded with silence";
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"odd\""));
    }
}

} // namespace
