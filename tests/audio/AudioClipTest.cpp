// Clips whose samples are made on first read: the length is there from the start,
// the maker runs once and only when something reads the samples, and what it makes
// is held to the announced length.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <iterator>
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

// The game's clips are 16-bit and held once: the buffer a 16-bit clip hands out is
// its own (a back end shares it), floats are converted from it, and a float clip
// gives 16-bit samples rounded the way a 16-bit mixer rounds them.
TEST(AudioClip16Bit, KeepsItsSamplesAsGivenAndConvertsOnlyWhenAskedForTheOtherForm) {
    const std::vector<std::int16_t> pcm{0, 32767, -32767, 16384, -1, 7};
    const AudioClip clip = AudioClip::From16Bit("beat", pcm, 2);
    EXPECT_TRUE(clip.Is16Bit());
    EXPECT_EQ(clip.FrameCount(), 3u);
    EXPECT_EQ(clip.Frequency(), AudioClip::kMixerRate);
    EXPECT_EQ(*clip.Samples16(), pcm);
    EXPECT_EQ(clip.Samples16().get(), clip.Samples16().get()) << "one buffer, not a copy per read";
    const std::vector<float> floats = clip.Samples();
    ASSERT_EQ(floats.size(), pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i) EXPECT_FLOAT_EQ(floats[i], pcm[i] / 32767.0f) << i;

    struct Case {
        float in;
        std::int16_t out;
    };
    const Case cases[] = {{0.0f, 0}, {1.0f, 32767}, {-1.0f, -32767}, {2.5f, 32767}, {-7.0f, -32767},
                          {0.5f, 16384}, {-0.5f, -16384}, {1.0f / 32767.0f, 1}, {0.4f / 32767.0f, 0}};
    std::vector<float> in;
    for (const Case& c : cases) in.push_back(c.in);
    const AudioClip floatClip("tone", in, 1);
    EXPECT_FALSE(floatClip.Is16Bit());
    const auto rounded = floatClip.Samples16();
    ASSERT_EQ(rounded->size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ((*rounded)[i], cases[i].out) << "from " << cases[i].in;
    // 16-bit there and back is exact.
    const AudioClip again = AudioClip::From16Bit("again", *AudioClip("f", floats, 2).Samples16(), 2);
    EXPECT_EQ(*again.Samples16(), pcm);
}

TEST(AudioClip16Bit, MadeOnReadOnceAndFittedToTheAnnouncedLength) {
    struct Case {
        const char* what;
        size_t made;
        bool warned;
    };
    for (const Case c : {Case{"exact", 8, false}, Case{"too short", 5, true}, Case{"too long", 11, true}}) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        std::atomic<int> made{0};
        const AudioClip clip = AudioClip::From16BitWhenRead("loop", 4, 2, [&] {
            ++made;
            return std::vector<std::int16_t>(c.made, 1000);
        });
        EXPECT_TRUE(clip.Is16Bit());
        EXPECT_FALSE(clip.HasSamples());
        EXPECT_EQ(made, 0);
        const auto samples = clip.Samples16();
        ASSERT_EQ(samples->size(), 8u);
        EXPECT_EQ(samples->back(), c.made >= 8 ? 1000 : 0) << "padded with silence";
        EXPECT_EQ(clip.Samples16().get(), samples.get());
        EXPECT_EQ(clip.Samples().size(), 8u);
        EXPECT_EQ(made, 1);
        EXPECT_EQ(log.Contains(LogLevel::Warning, "\"loop\""), c.warned);
    }
}

} // namespace
