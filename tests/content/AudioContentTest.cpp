/*
 * Renders the game's audio clips into a cache folder and checks them as sounds and as cached
 * files. Suite setup registers once into an empty folder and keeps those clips and counts as the
 * reference for the tests that follow. Some tests measure the reference clips directly: length,
 * level, loop seam and likeness. The others register again, mostly from a copy of the suite folder
 * that they damage or thin out, load through Resources and compare samples with the reference.
 * Registering changes what Resources hands out, so a test has to register for itself before it
 * loads.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Files.h"
#include "game/content/audio/AudioContent.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Every clip the game asks for by name, written out here so a clip dropped from the content is caught.
const char* const kMusic[] = {"MusicBG", "MusicBG_Light", "MusicBG_Heavy"};
// Eleven effects and the three music loops make 14, the number that the rendered, fromCache and
// unheard counts below are written against. A new clip means changing those numbers too.
const char* const kEffects[] = {"button",          "adddaysignreward", "upgradelevel",  "gameover",  "speedup",   "addpropbuff",
                                "adddebuffbubble", "adddebuffretard",  "colliderenter", "BookState", "AudioWater"};

// Music first, then effects. Lookups go by name, so the order only decides the order of checks and
// messages.
std::vector<std::string> AllNames() {
    std::vector<std::string> names(std::begin(kMusic), std::end(kMusic));
    names.insert(names.end(), std::begin(kEffects), std::end(kEffects));
    return names;
}

// Builds a path and creates nothing. The process id keeps runs side by side apart and the tag
// keeps folders of one run apart; callers clear the path first, because an id can come round again
// with leftovers behind it.
fs::path TempFolder(const std::string& tag) {
    return fs::temp_directory_path() / ("motodrum-audio-test-" + std::to_string(::getpid()) + "-" + tag);
}

// Samples are interleaved by frame, so channel c of frame i sits at i * channels + c: the right
// channel of stereo frame 3 is sample 7. The channel must be below the clip's channel count.
std::vector<float> Channel(const AudioClip& clip, int channel) {
    std::vector<float> out(clip.FrameCount());
    const std::vector<float> samples = clip.Samples();
    for (size_t i = 0; i < out.size(); ++i) out[i] = samples[i * clip.Channels() + static_cast<size_t>(channel)];
    return out;
}

// Averages the channels, so a frame of 0.6 and 0.2 becomes 0.4 and the result stays within the
// range of its inputs. Mono and stereo clips can then be compared with one measure.
std::vector<float> Mono(const AudioClip& clip) {
    std::vector<float> out(clip.FrameCount(), 0.0f);
    for (int c = 0; c < clip.Channels(); ++c) {
        std::vector<float> ch = Channel(clip, c);
        for (size_t i = 0; i < out.size(); ++i) out[i] += ch[i] / static_cast<float>(clip.Channels());
    }
    return out;
}

// Radix-2 Fourier transform done in place and left unscaled. The length must be a power of two,
// since both stages below work by halving; Print passes 2048.
void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Puts the input in bit-reversed order, with j counting up from the top bit. For n = 8, index
    // 1 (001) trades with 4 (100) and 3 (011) with 6 (110). Swapping only when i < j does each
    // pair once; a second swap would undo the first.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Joins finished transforms of len / 2 into transforms of len, doubling until one block covers
    // the whole array.
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * 3.141592653589793 / static_cast<double>(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> v = 1;
            for (size_t k = 0; k < len / 2; ++k, v *= w) {
                // Both inputs are read before either is written, because the results go back into
                // the same two places.
                const auto x = a[i + k], y = a[i + k + len / 2] * v;
                a[i + k] = x + y;
                a[i + k + len / 2] = x - y;
            }
        }
    }
}

// What an ear would tell apart: the share of energy in 24 log-spaced bands from
// 40 Hz to 16 kHz, and the loudness over the course of the clip in 16 steps.
struct Fingerprint {
    // Shares of the energy counted, adding up to 1, so the volume of a clip does not matter.
    std::vector<double> bands;
    // Level of each sixteenth of the clip relative to its loudest one, which is 1.
    std::vector<double> envelope;
};

// The spectrum comes from the opening seconds, the envelope from the whole clip. The clip must
// hold some sound within the counted bands, since both the total energy and the loudest step are
// used as divisors.
Fingerprint Print(const AudioClip& clip) {
    const std::vector<float> s = Mono(clip);
    constexpr size_t kFrame = 2048;
    constexpr int kBands = 24;
    Fingerprint f{std::vector<double>(kBands, 0.0), std::vector<double>(16, 0.0)};
    // Four seconds at most go into the spectrum, which bounds the number of transforms for the
    // long music loops.
    const size_t usable = std::min<size_t>(s.size(), 4 * AudioClip::kMixerRate);
    // Frames overlap by half. With 5000 usable samples they start at 0, 1024 and 2048; one at 3072
    // would need 5120. Taking at least kFrame as the limit gives a clip shorter than a frame one
    // pass, filled up with zeros.
    for (size_t at = 0; at + kFrame <= std::max(usable, kFrame); at += kFrame / 2) {
        std::vector<std::complex<double>> a(kFrame);
        for (size_t i = 0; i < kFrame; ++i) {
            // A Hann window: 0 at the frame's start, 1 in its middle. Without it the hard cut at
            // the frame's ends would spread energy over unrelated bands.
            const double window = 0.5 - 0.5 * std::cos(2 * 3.141592653589793 * static_cast<double>(i) / kFrame);
            a[i] = at + i < s.size() ? s[at + i] * window : 0.0;
        }
        Fft(a);
        // Bin 0 is skipped because it holds the constant offset and its logarithm does not exist.
        // The upper half is skipped because it mirrors the lower one for real input.
        for (size_t k = 1; k < kFrame / 2; ++k) {
            const double hz = static_cast<double>(k) * AudioClip::kMixerRate / kFrame;
            // Equal steps in pitch rather than in hertz: 1000 Hz gives ln 25 / ln 400 * 24 = 12.9,
            // so band 12. The floor matters just below 40 Hz, where a plain cast would round a
            // small negative value up into band 0.
            const int band = static_cast<int>(std::floor(std::log(hz / 40.0) / std::log(16000.0 / 40.0) * kBands));
            if (band >= 0 && band < kBands) f.bands[static_cast<size_t>(band)] += std::norm(a[k]);
        }
    }
    double total = 0;
    for (double b : f.bands) total += b;
    for (double& b : f.bands) b /= total;
    // Multiplying before dividing spreads the samples evenly over steps 0 to 15; since i stays
    // below the size, the result cannot reach 16.
    for (size_t i = 0; i < s.size(); ++i) f.envelope[i * 16 / s.size()] += static_cast<double>(s[i]) * s[i];
    const double loudest = *std::max_element(f.envelope.begin(), f.envelope.end());
    // The root turns energy into amplitude: a step with a quarter of the loudest energy reads 0.5.
    for (double& e : f.envelope) e = std::sqrt(e / loudest);
    return f;
}

// The spectral part runs from 0 to 2, as two sets of shares with nothing in common differ by 2.
// The temporal part is averaged over its steps and runs from 0 to 1, so differences in tone weigh
// more than differences in timing.
double Distance(const Fingerprint& a, const Fingerprint& b) {
    double spectral = 0, temporal = 0;
    for (size_t i = 0; i < a.bands.size(); ++i) spectral += std::abs(a.bands[i] - b.bands[i]);
    for (size_t i = 0; i < a.envelope.size(); ++i) temporal += std::abs(a.envelope[i] - b.envelope[i]);
    return spectral + temporal / static_cast<double>(a.envelope.size());
}

// One registration from an empty cache for the whole suite: rendering is the slow part.
class AudioContent : public ::testing::Test {
protected:
    static inline fs::path s_folder;
    // Counts of the registration made in suite setup, kept because a later registration in the
    // same folder reads files and reports other numbers.
    static inline game::AudioContentStats s_first;
    // Holding the pointers keeps the first rendering alive for comparison after later
    // registrations have put other clips in the registry.
    static inline std::map<std::string, std::shared_ptr<AudioClip>> s_clips;

    // The folder is emptied before registering, so nothing can come from a cache. The clips are
    // loaded straight away, before a test registers anything else.
    static void SetUpTestSuite() {
        s_folder = TempFolder("suite");
        fs::remove_all(s_folder);
        s_first = game::RegisterAudioContent(s_folder);
        for (const std::string& name : AllNames()) s_clips[name] = Resources::Load<AudioClip>("AudioClips/" + name);
    }
    static void TearDownTestSuite() {
        fs::remove_all(s_folder);
        s_clips.clear();
        Resources::Clear();
    }
    // Uses at(), so a name outside the list throws instead of adding an empty entry. The clip
    // itself must have loaded, as the pointer is dereferenced here.
    static const AudioClip& ClipNamed(const std::string& name) { return *s_clips.at(name); }
};

TEST_F(AudioContent, EveryNamedClipIsRegisteredWithItsLengthAndLevel) {
    for (const std::string& name : AllNames()) {
        SCOPED_TRACE(name);
        // Stops before ClipNamed would dereference a missing clip.
        ASSERT_TRUE(s_clips[name]) << "missing";
        const AudioClip& clip = ClipNamed(name);
        // The array holds C strings but name is a std::string, so this compares text and not
        // addresses.
        const bool music = std::find(std::begin(kMusic), std::end(kMusic), name) != std::end(kMusic);
        if (music) {
            EXPECT_EQ(clip.Channels(), 2);
            EXPECT_GE(clip.Length(), 8.0f);
            EXPECT_LE(clip.Length(), 30.0f);
        } else {
            EXPECT_GT(clip.Length(), 0.05f);
            EXPECT_LT(clip.Length(), 1.5f);
        }
        EXPECT_EQ(clip.Frequency(), AudioClip::kMixerRate);
        float peak = 0;
        for (float s : clip.Samples()) peak = std::max(peak, std::abs(s));
        // Above 0.05 the clip is not near silence; at or below 1 it stays inside full scale.
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(peak, 1.0f);
    }
    // The loop finds a listed clip that is missing; this finds a catalogue entry that nobody added
    // to the lists above.
    EXPECT_EQ(game::AudioClipCatalogue().size(), AllNames().size());
}

// A click is a jump between neighbouring samples that stands out from the jumps around it.
float SeamJump(const std::vector<float>& s) { return std::abs(s.front() - s.back()); }
// Takes the largest step among the 63 at each end of the clip. The step across the seam itself is
// left out, or it would be measured against itself. Needs at least 64 samples.
float LargestJumpNearTheSeam(const std::vector<float>& s) {
    float largest = 0;
    for (size_t i = 1; i < 64; ++i)
        largest = std::max({largest, std::abs(s[i] - s[i - 1]), std::abs(s[s.size() - i] - s[s.size() - i - 1])});
    return largest;
}

TEST_F(AudioContent, MusicLoopsJoinTheirStartWithoutAClick) {
    // The measure itself: a tone cut mid-cycle clicks, one of whole cycles does not.
    auto tone = [](double cycles) {
        // One cycle is 100 samples, so 40 cycles make 4000 samples and 40.25 make 4025.
        std::vector<float> s(static_cast<size_t>(cycles * 100));
        for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * static_cast<float>(std::sin(2 * 3.141592653589793 * i / 100.0));
        return s;
    };
    // The last sample lies one step before the next zero crossing, so the seam jumps by about
    // 0.031, no more than the tone's own steepest step.
    ASSERT_LE(SeamJump(tone(40)), 1.5f * LargestJumpNearTheSeam(tone(40)));
    // Cut near the crest, the tone ends at about 0.5 and starts again at 0: a jump of 0.5 against
    // a limit of about 0.047.
    ASSERT_GT(SeamJump(tone(40.25)), 1.5f * LargestJumpNearTheSeam(tone(40.25)));

    for (const char* name : kMusic)
        for (int channel = 0; channel < 2; ++channel) {
            SCOPED_TRACE(std::string(name) + " channel " + std::to_string(channel));
            const std::vector<float> s = Channel(ClipNamed(name), channel);
            // The limit follows the signal around the seam, so a loud or bright passage may step
            // further than a quiet one.
            EXPECT_LE(SeamJump(s), 1.5f * LargestJumpNearTheSeam(s));
        }
}

TEST_F(AudioContent, ClipsSoundDifferentFromEachOther) {
    const std::vector<std::string> names = AllNames();
    std::vector<Fingerprint> prints;
    // Each clip is transformed once here rather than again for each of the 91 pairs.
    for (const std::string& name : names) prints.push_back(Print(ClipNamed(name)));
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j)
            EXPECT_GT(Distance(prints[i], prints[j]), 0.2) << names[i] << " and " << names[j] << " sound alike";
}

// The counts show where the clips came from, and the sample comparison shows that it makes no
// difference to what is heard. This test works in the suite folder itself, so it has to leave the
// folder as it found it.
TEST_F(AudioContent, TheFirstRegistrationRendersAndTheNextReadsTheSameSamplesBack) {
    EXPECT_EQ(s_first.rendered, 14);
    EXPECT_EQ(s_first.fromCache, 0);
    const std::string version = ".v" + std::to_string(game::kAudioContentVersion) + ".wav";
    for (const std::string& name : AllNames()) EXPECT_TRUE(fs::is_regular_file(s_folder / (name + version))) << name;

    // Files of an older content version go; anything else in the folder stays.
    ASSERT_TRUE(Files::WriteAtomic(s_folder / "button.v0.wav", "old"));
    ASSERT_TRUE(Files::WriteAtomic(s_folder / "notes.txt", "mine"));
    const game::AudioContentStats again = game::RegisterAudioContent(s_folder);
    EXPECT_EQ(again.fromCache, 14);
    EXPECT_EQ(again.rendered, 0);
    EXPECT_FALSE(fs::exists(s_folder / "button.v0.wav"));
    EXPECT_TRUE(fs::exists(s_folder / "notes.txt"));
    for (const std::string& name : AllNames()) {
        SCOPED_TRACE(name);
        auto loaded = Resources::Load<AudioClip>("AudioClips/" + name);
        ASSERT_TRUE(loaded);
        // Different pointers prove that the comparison below is not a clip compared with itself.
        EXPECT_NE(loaded, s_clips[name]) << "a fresh clip, read from the file";
        EXPECT_EQ(loaded->Channels(), s_clips[name]->Channels());
        // Exact equality: what a rendering run hands out must already be what the file gives back,
        // with no rounding between the two.
        EXPECT_TRUE(loaded->Samples() == s_clips[name]->Samples());
    }
    // Other tests copy the suite folder and would carry this file along.
    fs::remove(s_folder / "notes.txt");
}

// Each case spoils one file in a fresh copy of the suite folder, then expects that clip alone to
// be rendered again, with a warning, and the other 13 to be read.
TEST_F(AudioContent, ADamagedCacheFileIsRenderedAgainAndReplaced) {
    const std::string version = ".v" + std::to_string(game::kAudioContentVersion) + ".wav";
    const std::string good = *Files::ReadAll(s_folder / ("button" + version));
    struct Case {
        const char* what;
        const char* clip;
        std::function<void(const fs::path&)> damage;
        // Whether the file must be whole afterwards. It is false for the folder standing in the
        // file's place, where only the clip is checked.
        bool rewritten;
    };
    // Makes a damage step that owns its bytes, so each case keeps its own content. The ASSERT
    // inside leaves only the lambda, not the test.
    auto write = [](std::string bytes) { return [bytes](const fs::path& p) { ASSERT_TRUE(Files::WriteAtomic(p, bytes)); }; };
    std::string flipped = good;
    // Changes one bit and keeps the length, so a check of the size alone could not find it.
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x40);
    std::string otherVersion = good;
    otherVersion[44] = static_cast<char>(otherVersion[44] + 1);
    const Case cases[] = {
        {"empty", "button", write(""), true},
        {"not a sound file", "button", write("hello, world"), true},
        {"cut short", "button", write(good.substr(0, good.size() / 2)), true},
        {"a byte flipped in the samples", "button", write(flipped), true},
        {"bytes added at the end", "button", write(good + "xx"), true},
        {"stamped with another content version", "button", write(otherVersion), true},
        {"a mono file where a stereo loop belongs", "MusicBG_Light", write(good), true},
        {"a folder in its place", "button", [](const fs::path& p) { fs::remove(p), fs::create_directory(p); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = TempFolder("damaged");
        // fs::copy without options fails on files that already exist, so the target is cleared
        // first.
        fs::remove_all(folder);
        fs::copy(s_folder, folder);
        const fs::path file = folder / (std::string(c.clip) + version);
        c.damage(file);

        LogCapture log;
        const game::AudioContentStats stats = game::RegisterAudioContent(folder);
        // The damaged clip is counted under both repaired and rendered; rendered plus fromCache
        // make the 14.
        EXPECT_EQ(stats.repaired, 1);
        EXPECT_EQ(stats.rendered, 1);
        EXPECT_EQ(stats.fromCache, 13);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, file.filename().string()));
        auto clip = Resources::Load<AudioClip>(std::string("AudioClips/") + c.clip);
        ASSERT_TRUE(clip);
        // Holds only because rendering a clip twice gives the same samples.
        EXPECT_TRUE(clip->Samples() == s_clips[c.clip]->Samples());
        if (c.rewritten) {
            EXPECT_EQ(Files::ReadAll(file), Files::ReadAll(s_folder / file.filename())) << "the file is whole again";
            // A second registration has to accept the rewritten file as well, not just find equal
            // bytes.
            EXPECT_EQ(game::RegisterAudioContent(folder).fromCache, 14);
        }
        fs::remove_all(folder);
    }
}

TEST_F(AudioContent, OnFirstUseReadsNothingAtRegistrationAndRepairsADamagedFileWhenPlayed) {
    const std::string version = ".v" + std::to_string(game::kAudioContentVersion) + ".wav";
    const fs::path folder = TempFolder("deferred");
    fs::remove_all(folder);
    fs::copy(s_folder, folder);
    const fs::path damaged = folder / ("MusicBG_Heavy" + version);
    ASSERT_TRUE(Files::WriteAtomic(damaged, "not a sound file"));
    fs::remove(folder / ("button" + version)); // missing: rendered at registration as before

    LogCapture log;
    const game::AudioContentStats stats = game::RegisterAudioContent(folder, game::AudioLoading::OnFirstUse);
    // The damaged file counts among the 13, because its content has not been looked at; only the
    // missing one is rendered now.
    EXPECT_EQ(stats.deferred, 13);
    EXPECT_EQ(stats.rendered, 1);
    EXPECT_EQ(stats.fromCache, 0);
    EXPECT_FALSE(log.Contains(LogLevel::Warning, damaged.filename().string())) << "not read yet";
    for (const std::string& name : AllNames()) {
        SCOPED_TRACE(name);
        auto clip = Resources::Load<AudioClip>("AudioClips/" + name);
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip->Samples() == s_clips[name]->Samples());
        // Compared while the first pointer is still held, so this also holds for music, which is
        // let go once nobody uses it.
        EXPECT_EQ(Resources::Load<AudioClip>("AudioClips/" + name), clip) << "read once";
    }
    // The same warning that was absent after registration is there now that the clip has been
    // read.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, damaged.filename().string()));
    EXPECT_EQ(Files::ReadAll(damaged), Files::ReadAll(s_folder / damaged.filename())) << "the file is whole again";
    fs::remove_all(folder);
}

// Without a device: every clip registered at its rendered length, nothing rendered,
// read or written until something reads a clip's samples; then just that clip, from
// a good cache file, or rendered (and its file made whole) when there is none.
TEST_F(AudioContent, WhenHeardMakesNothingUntilSamplesAreReadAndThenOnlyThatClip) {
    const std::string version = ".v" + std::to_string(game::kAudioContentVersion) + ".wav";
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> prepare;
        // The one clip whose samples the test asks for.
        const char* read;
        // True only where a bad file was found; a file that is simply absent is rendered without a
        // warning.
        bool warned;
    };
    const Case cases[] = {
        {"an empty folder", [](const fs::path&) {}, "adddaysignreward", false},
        {"a warm folder", [](const fs::path& f) { fs::copy(s_folder, f); }, "MusicBG_Light", false},
        {"a warm folder with the clip's file damaged",
         [&](const fs::path& f) {
             fs::copy(s_folder, f);
             ASSERT_TRUE(Files::WriteAtomic(f / ("button" + version), "not a sound file"));
         },
         "button", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = TempFolder("unheard");
        fs::remove_all(folder);
        // The folder has to exist even for the empty case, since listing a missing folder throws.
        fs::create_directories(folder);
        c.prepare(folder);
        // Snapshot of file names and bytes, taken before registration, to show later that the
        // other files were left alone.
        const auto before = [&] {
            std::map<std::string, std::string> files;
            for (const auto& e : fs::directory_iterator(folder)) files[e.path().filename()] = *Files::ReadAll(e.path());
            return files;
        }();

        LogCapture log;
        const game::AudioContentStats stats = game::RegisterAudioContent(folder, game::AudioLoading::WhenHeard);
        EXPECT_EQ(stats.unheard, 14);
        EXPECT_EQ(stats.rendered + stats.fromCache + stats.deferred, 0);
        std::map<std::string, std::shared_ptr<AudioClip>> clips;
        for (const std::string& name : AllNames()) {
            SCOPED_TRACE(name);
            clips[name] = Resources::Load<AudioClip>("AudioClips/" + name);
            ASSERT_TRUE(clips[name]);
            EXPECT_EQ(clips[name]->FrameCount(), s_clips[name]->FrameCount()) << "the length the recipe renders";
            EXPECT_EQ(clips[name]->Channels(), s_clips[name]->Channels());
            // Checked after the length and channels were asked for, so those questions must not
            // have made the samples.
            EXPECT_FALSE(clips[name]->HasSamples());
        }
        EXPECT_EQ(fs::is_empty(folder), before.empty()) << "nothing written";

        // Samples() is what sets off the reading or rendering; the checks below look at its
        // effects.
        EXPECT_TRUE(clips[c.read]->Samples() == s_clips[c.read]->Samples());
        EXPECT_EQ(log.Contains(LogLevel::Warning, std::string(c.read) + version), c.warned);
        EXPECT_EQ(Files::ReadAll(folder / (c.read + version)), Files::ReadAll(s_folder / (c.read + version)))
            << "its file is there and whole";
        for (const std::string& name : AllNames())
            if (name != c.read) EXPECT_FALSE(clips[name]->HasSamples()) << name;
        for (const auto& [file, bytes] : before)
            if (file != c.read + version) EXPECT_EQ(Files::ReadAll(folder / file), bytes) << file << " untouched";
        fs::remove_all(folder);
    }
}

TEST_F(AudioContent, AFirstLaunchWritesTheClipsAndHoldsNoneUntilPlayed) {
    const std::string version = ".v" + std::to_string(game::kAudioContentVersion) + ".wav";
    const fs::path folder = TempFolder("first-launch");
    fs::remove_all(folder);
    // The folder is missing here, so the clips are rendered and written even though loading is
    // deferred.
    const game::AudioContentStats stats = game::RegisterAudioContent(folder, game::AudioLoading::OnFirstUse);
    EXPECT_EQ(stats.rendered, 14);
    for (const std::string& name : AllNames()) EXPECT_TRUE(fs::is_regular_file(folder / (name + version))) << name;
    // Damaged after registration: a clip held in memory would never notice.
    const fs::path button = folder / ("button" + version);
    ASSERT_TRUE(Files::WriteAtomic(button, "not a sound file"));
    LogCapture log;
    auto clip = Resources::Load<AudioClip>("AudioClips/button");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->Samples() == s_clips["button"]->Samples());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, button.filename().string())) << "read from the cache when played";
    fs::remove_all(folder);
}

// A music loop lives only as long as somebody holds it, while an effect stays in memory after its
// first load.
TEST_F(AudioContent, MusicIsLetGoOnceNothingPlaysItWhileEffectsStayRead) {
    const fs::path folder = TempFolder("while-used");
    fs::remove_all(folder);
    fs::copy(s_folder, folder);
    game::RegisterAudioContent(folder, game::AudioLoading::OnFirstUse);
    struct Case {
        const char* clip;
        bool kept;
    } cases[] = {{"MusicBG", false}, {"MusicBG_Heavy", false}, {"button", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        // The temporary shared pointer dies at the end of this statement, so the weak one survives
        // only if something else keeps the clip.
        std::weak_ptr<AudioClip> played = Resources::Load<AudioClip>(std::string("AudioClips/") + c.clip);
        EXPECT_EQ(played.expired(), !c.kept);
        auto again = Resources::Load<AudioClip>(std::string("AudioClips/") + c.clip);
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->Samples() == s_clips[c.clip]->Samples()) << "read back whole";
    }
    fs::remove_all(folder);
}

// A plain file stands where the parent folder should be, so the cache folder cannot be created.
// Clips must then come from rendering alone, with the trouble logged.
TEST_F(AudioContent, WithNoUsableCacheFolderEveryClipIsStillRegistered) {
    const fs::path blocker = TempFolder("blocked");
    ASSERT_TRUE(Files::WriteAtomic(blocker, "a file where the folder should be"));
    LogCapture log;
    const game::AudioContentStats stats = game::RegisterAudioContent(blocker / "audio");
    EXPECT_EQ(stats.rendered, 14);
    EXPECT_GT(log.Count(LogLevel::Warning), 0u);
    for (const std::string& name : AllNames()) {
        auto clip = Resources::Load<AudioClip>("AudioClips/" + name);
        ASSERT_TRUE(clip) << name;
        EXPECT_TRUE(clip->Samples() == s_clips[name]->Samples()) << name;
    }
    fs::remove(blocker);
}

} // namespace
