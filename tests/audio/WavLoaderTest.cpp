/*
 * Feeds the WAV loader files assembled in memory and checks the clip it returns or the reason it
 * logs for refusing. A test describes a file in a WavSpec, which is valid by default once it has
 * samples, changes the fields it cares about, and has Build turn it into bytes. Decoding cases
 * compare every resulting sample, refusal cases look for a null clip and a matching warning, and
 * the last test goes through a real file on disk.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/audio/WavLoader.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, as RIFF files store numbers: 0xFFFE becomes FE FF. Higher bits are dropped,
// which lets Put32 pass its halves.
void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Low half first, so 44100, or 0xAC44, becomes 44 AC 00 00.
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Copies exactly four characters without a terminator, so shorter names need a trailing space, as
// in "fmt ".
void PutTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// A WAV file whose every header field can be spoiled by a test case.
struct WavSpec {
    const char* riff = "RIFF";
    const char* wave = "WAVE";
    std::uint16_t format = 1;
    std::uint16_t subFormat = 1; // written when the fmt chunk is long enough to be extensible
    std::uint16_t channels = 1;
    std::uint32_t rate = 44100;
    std::uint16_t bits = 16;
    int blockAlign = -1; // -1: the right value
    // Sixteen bytes hold the plain header; the extensible form needs 40.
    std::uint32_t fmtSize = 16;
    bool fmt = true;
    bool data = true;
    bool dataFirst = false;
    // Sample bytes already encoded as the file stores them; Build does not check them against bits
    // or channels.
    Bytes pcm;
    long dataSizeDelta = 0; // claims more (or fewer) bytes than present
};

// Puts the file together as a RIFF header, an unknown chunk, then fmt and data in the order the
// spec asks for. The two main chunks are built separately so that either can be left out or moved.
Bytes Build(const WavSpec& s) {
    Bytes fmt;
    PutTag(fmt, "fmt ");
    Put32(fmt, s.fmtSize);
    Bytes body;
    Put16(body, s.format);
    Put16(body, s.channels);
    Put32(body, s.rate);
    // Bytes in one frame across its channels: 16-bit stereo gives 2 × 16 / 8 = 4.
    const std::uint16_t align =
        s.blockAlign >= 0 ? static_cast<std::uint16_t>(s.blockAlign) : static_cast<std::uint16_t>(s.channels * s.bits / 8);
    Put32(body, s.rate * align);
    Put16(body, align);
    Put16(body, s.bits);
    // Makes the chunk as long as its header claims. A size of 12 cuts off the last fields, and 40
    // adds zeros for the extensible part.
    body.resize(s.fmtSize, 0);
    // In the extensible layout the sub-format follows 24 bytes of other fields. The size check
    // also keeps both indices inside the body.
    if (s.fmtSize >= 40) {
        body[24] = static_cast<std::uint8_t>(s.subFormat);
        body[25] = static_cast<std::uint8_t>(s.subFormat >> 8);
    }
    fmt.insert(fmt.end(), body.begin(), body.end());

    Bytes data;
    PutTag(data, "data");
    // Added as signed numbers so that the delta may be negative. The claimed size leaves out the
    // pad byte added below.
    Put32(data, static_cast<std::uint32_t>(static_cast<long>(s.pcm.size()) + s.dataSizeDelta));
    data.insert(data.end(), s.pcm.begin(), s.pcm.end());
    if (s.pcm.size() % 2) data.push_back(0);

    Bytes out;
    PutTag(out, s.riff);
    Put32(out, 0); // filled below
    PutTag(out, s.wave);
    Bytes list;
    PutTag(list, "LIST"); // an unknown chunk the reader must step over
    // The size says 3 though four bytes follow, because RIFF pads odd chunks to an even length. A
    // reader that moved on by just 3 would start the next tag one byte early.
    Put32(list, 3);
    list.insert(list.end(), {'a', 'b', 'c', 0});
    out.insert(out.end(), list.begin(), list.end());
    if (s.data && s.dataFirst) out.insert(out.end(), data.begin(), data.end());
    if (s.fmt) out.insert(out.end(), fmt.begin(), fmt.end());
    if (s.data && !s.dataFirst) out.insert(out.end(), data.begin(), data.end());
    // The RIFF size leaves out the tag and the size field itself, eight bytes together. It can be
    // filled in only once every chunk is in place.
    const std::uint32_t riffSize = static_cast<std::uint32_t>(out.size() - 8);
    std::memcpy(out.data() + 4, &riffSize, 4);
    return out;
}

Bytes Pcm16(std::initializer_list<int> values) {
    Bytes b;
    // Going through the signed type gives the two's complement bits: -32768 is stored as 00 80.
    for (int v : values) Put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    return b;
}

Bytes Float32(std::initializer_list<float> values) {
    Bytes b;
    for (float v : values) {
        std::uint32_t u;
        // Copies the bit pattern instead of converting the value, so fractions and NaN reach the
        // file unchanged.
        std::memcpy(&u, &v, 4);
        Put32(b, u);
    }
    return b;
}

TEST(AudioWavLoader, DecodesEachSampleFormat) {
    struct Case {
        const char* name;
        WavSpec spec;
        int channels;
        std::vector<float> samples;
    };
    WavSpec pcm16;
    pcm16.channels = 2;
    // Samples are divided by 32768, so 16384 becomes 0.5 and -32768 exactly -1, while 32767 stays
    // just short of 1.
    pcm16.pcm = Pcm16({0, 16384, -32768, 32767});
    WavSpec pcm8;
    pcm8.bits = 8;
    // Eight-bit samples are unsigned and centred on 128: 255 gives (255 - 128) / 128 and 0 gives
    // -1. The odd count also brings in the pad byte.
    pcm8.pcm = {128, 255, 0};
    WavSpec flt;
    flt.format = 3;
    flt.bits = 32;
    flt.pcm = Float32({0.25f, -2.0f, std::numeric_limits<float>::quiet_NaN()});
    // Same samples as the stereo case, but the real format is now read from the sub-format field,
    // which defaults to 1 for PCM.
    WavSpec extensible = pcm16;
    extensible.format = 0xFFFE;
    extensible.fmtSize = 40;
    WavSpec dataFirst = pcm16;
    dataFirst.dataFirst = true;
    WavSpec ragged = pcm16;
    // Nine bytes make two whole frames of four, and the one left over must not produce a sample.
    ragged.pcm.push_back(7); // half a frame at the end
    WavSpec cut = pcm16;
    // The chunk claims 408 bytes where only 8 exist; the loader is expected to decode those that
    // are there.
    cut.dataSizeDelta = 400; // the header claims more than the file holds

    const Case cases[] = {
        {"16-bit stereo", pcm16, 2, {0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f}},
        {"8-bit unsigned mono", pcm8, 1, {0.0f, 127.0f / 128.0f, -1.0f}},
        {"float32, clamped, NaN silenced", flt, 1, {0.25f, -1.0f, 0.0f}},
        {"extensible header", extensible, 2, {0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f}},
        {"data chunk before fmt", dataFirst, 2, {0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f}},
        {"partial frame dropped", ragged, 2, {0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f}},
        {"truncated data chunk", cut, 2, {0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = WavLoader::FromBytes("Clip", Build(c.spec));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Name(), "Clip");
        EXPECT_EQ(clip->Channels(), c.channels);
        // The specs here are already at the mixer rate, so no resampling alters the sample counts
        // compared below.
        EXPECT_EQ(clip->Frequency(), AudioClip::kMixerRate);
        ASSERT_EQ(clip->Samples().size(), c.samples.size());
        for (size_t i = 0; i < c.samples.size(); ++i) EXPECT_FLOAT_EQ(clip->Samples()[i], c.samples[i]) << i;
    }
}

TEST(AudioWavLoader, ResamplesOtherRatesLinearly) {
    WavSpec s;
    s.rate = 22050;
    // At double the rate, output frame i reads source position i / 2. Frame 3 falls between 0.5
    // and -0.5 and gives 0; frame 5 lies past the last source frame and repeats it.
    s.pcm = Pcm16({0, 16384, -16384});
    auto clip = WavLoader::FromBytes("Half", Build(s));
    ASSERT_TRUE(clip);
    // Twice the frames; each new frame halfway between its neighbours, the last one held.
    const std::vector<float> want{0.0f, 0.25f, 0.5f, 0.0f, -0.5f, -0.5f};
    ASSERT_EQ(clip->Samples().size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_FLOAT_EQ(clip->Samples()[i], want[i]) << i;
    EXPECT_NEAR(clip->Length(), 3.0f / 22050.0f, 1e-7f);

    // Stereo channels stay apart.
    std::vector<float> stereo{0.0f, 1.0f, 1.0f, 0.0f};
    // The frames (0, 1) and (1, 0) are interleaved. The new frame between them is (0.5, 0.5), each
    // channel blended only with itself.
    EXPECT_EQ(WavLoader::Resample(stereo, 2, 1, 2), (std::vector<float>{0.0f, 1.0f, 0.5f, 0.5f, 1.0f, 0.0f, 1.0f, 0.0f}));
}

TEST(AudioWavLoader, RefusesBadHeadersSayingWhy) {
    struct Case {
        const char* name;
        std::function<Bytes()> bytes;
        const char* reason;
    };
    // Turns one change into a builder that starts from a valid two-sample file, so the change is
    // the only cause of refusal. The change is captured by value because the returned function
    // outlives this call.
    auto with = [](auto change) {
        return [change] {
            WavSpec s;
            s.pcm = Pcm16({1, 2});
            change(s);
            return Build(s);
        };
    };
    const Case cases[] = {
        {"empty", [] { return Bytes{}; }, "too short"},
        {"not RIFF", with([](WavSpec& s) { s.riff = "RIFX"; }), "not a RIFF file"},
        {"not WAVE", with([](WavSpec& s) { s.wave = "AVI "; }), "not WAVE"},
        {"no fmt", with([](WavSpec& s) { s.fmt = false; }), "no fmt chunk"},
        {"no data", with([](WavSpec& s) { s.data = false; }), "no data chunk"},
        {"short fmt", with([](WavSpec& s) { s.fmtSize = 12; }), "shorter than 16"},
        {"short extensible fmt", with([](WavSpec& s) { s.format = 0xFFFE; }), "shorter than 40"},
        {"ADPCM", with([](WavSpec& s) { s.format = 2; }), "format tag 2"},
        {"no channels", with([](WavSpec& s) { s.channels = 0; }), "0 channels"},
        {"surround", with([](WavSpec& s) { s.channels = 6; }), "6 channels"},
        {"rate 0", with([](WavSpec& s) { s.rate = 0; }), "sample rate 0"},
        {"24-bit", with([](WavSpec& s) { s.bits = 24; }), "24-bit PCM"},
        {"64-bit float", with([](WavSpec& s) { s.format = 3; s.bits = 64; }), "64-bit float"},
        {"wrong block align", with([](WavSpec& s) { s.blockAlign = 3; }), "block align 3"},
        {"no samples", with([](WavSpec& s) { s.pcm.clear(); }), "no samples"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so a reason logged for an earlier file cannot satisfy this
        // one.
        LogCapture log;
        EXPECT_FALSE(WavLoader::FromBytes("Bad", c.bytes()));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Bad\" refused"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.reason));
    }
}

TEST(AudioWavLoader, ReadsFilesNamedAfterTheirStem) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("motodrum-wav-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    WavSpec s;
    s.pcm = Pcm16({100, 200});
    const Bytes bytes = Build(s);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the loader opens it.
    std::ofstream(dir / "Coin.wav", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

    auto clip = WavLoader::FromFile(dir / "Coin.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "Coin");
    // Four bytes of 16-bit mono make two frames.
    EXPECT_EQ(clip->FrameCount(), 2u);

    LogCapture log;
    EXPECT_FALSE(WavLoader::FromFile(dir / "Missing.wav"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot open"));
    std::filesystem::remove_all(dir);
}

} // namespace
