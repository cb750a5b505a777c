/*
 * Turns the bytes of a WAV file into a float clip at the mixer rate. FromFile loads the whole file
 * and passes it to FromBytes, which walks the chunks, remembers the first format and the first
 * data chunk, and checks the format once the walk is over. Samples are then decoded one by one and
 * resampled if the rate differs. Decode does no checks of its own and relies on those made before
 * it. A refusal goes through the log and comes back as an empty optional.
 */
#include "engine/audio/WavLoader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// Also keeps the rate well inside int, which the casts before resampling need.
constexpr std::uint32_t kMaxRate = 384000;

// Built byte by byte, so the result depends on neither the host's byte order nor the alignment of
// `p`.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened before shifting; as a plain int, a high top byte would be shifted into the
// sign bit.
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
// Compares exactly four bytes with no terminator, so the caller must make sure that four are
// there.
bool Tag(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// The fmt fields that matter for decoding. blockAlign is the size in bytes of one frame, that is,
// one sample for each channel.
struct Format {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
};

std::optional<AudioClip> Refuse(const std::string& name, const std::string& why) {
    Log::Warning("WAV \"", name, "\" refused: ", why);
    return std::nullopt;
}

// Expects a format FromBytes has accepted: float means 32 bits, otherwise 8 or 16-bit PCM. 8-bit
// samples are unsigned around 128, so 0 gives -1 and 255 gives about 0.992; 16-bit ones are
// signed, so -32768 gives -1.
float Decode(const std::uint8_t* p, const Format& f) {
    if (f.tag == kFormatFloat) {
        float v;
        // Copied because `p` may not be aligned for a float.
        std::memcpy(&v, p, sizeof v);
        return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    }
    if (f.bits == 8) return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    return static_cast<float>(static_cast<std::int16_t>(U16(p))) / 32768.0f;
}

} // namespace

std::vector<float> WavLoader::Resample(const std::vector<float>& samples, int channels, int fromRate, int toRate) {
    // Nothing to convert, or arguments that make no sense: the input comes back unchanged.
    if (fromRate == toRate || channels <= 0 || fromRate <= 0 || toRate <= 0) return samples;
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    if (frames == 0) return {};
    // Three frames from 22050 to 44100 Hz become six, read at positions 0, 0.5, 1, 1.5, 2 and 2.5.
    // At least one frame is kept even when the rounding gives 0.
    const size_t outFrames =
        std::max<size_t>(1, static_cast<size_t>(std::llround(static_cast<double>(frames) * toRate / fromRate)));
    std::vector<float> out(outFrames * static_cast<size_t>(channels));
    const double step = static_cast<double>(fromRate) / toRate;
    for (size_t i = 0; i < outFrames; ++i) {
        double pos = static_cast<double>(i) * step;
        size_t i0 = std::min(static_cast<size_t>(pos), frames - 1);
        // Past the last frame both indices meet there, so a equals b and the last value is held
        // whatever `frac` is.
        size_t i1 = std::min(i0 + 1, frames - 1);
        float frac = static_cast<float>(pos - static_cast<double>(i0));
        for (int c = 0; c < channels; ++c) {
            float a = samples[i0 * channels + c];
            float b = samples[i1 * channels + c];
            out[i * channels + c] = a + (b - a) * frac;
        }
    }
    return out;
}

std::optional<AudioClip> WavLoader::FromBytes(const std::string& name, std::span<const std::uint8_t> bytes) {
    const std::uint8_t* data = bytes.data();
    const size_t size = bytes.size();
    // Twelve bytes hold the RIFF tag, a size and the form type. That size is not read; the walk is
    // bounded by the real byte count.
    if (size < 12) return Refuse(name, "too short for a RIFF header");
    if (!Tag(data, "RIFF")) return Refuse(name, "not a RIFF file");
    if (!Tag(data + 8, "WAVE")) return Refuse(name, "RIFF form is not WAVE");

    std::optional<Format> format;
    const std::uint8_t* pcm = nullptr;
    size_t pcmBytes = 0;
    // Chunks may come in any order; sizes are untrusted, so walk in 64-bit.
    std::uint64_t offset = 12;
    while (offset + 8 <= size) {
        const std::uint8_t* header = data + offset;
        const std::uint64_t length = U32(header + 4);
        const std::uint64_t body = offset + 8;
        // The loop condition keeps `body` within the data, so the subtraction cannot wrap; reads
        // below are checked against `present`, not the declared length.
        const size_t present = static_cast<size_t>(std::min<std::uint64_t>(length, size - body));
        if (Tag(header, "fmt ") && !format) {
            if (present < 16) return Refuse(name, "fmt chunk is shorter than 16 bytes");
            const std::uint8_t* p = data + body;
            Format f{U16(p), U16(p + 2), U32(p + 4), U16(p + 12), U16(p + 14)};
            if (f.tag == kFormatExtensible) {
                if (present < 40) return Refuse(name, "extensible fmt chunk is shorter than 40 bytes");
                f.tag = U16(p + 24); // the sub-format GUID starts with the plain format tag
            }
            format = f;
        } else if (Tag(header, "data") && !pcm) {
            pcm = data + body;
            pcmBytes = present;
            if (present < length)
                Log::Warning("WAV \"", name, "\": data chunk is cut short; using the ", present, " bytes present");
        }
        // Chunks are padded to an even size: one at offset 12 with length 5 has its body at 20 and
        // the next header at 26. A length past the end simply ends the loop.
        offset = body + length + (length & 1);
    }
    // Checked after the walk because the data chunk may come before the format.
    if (!format) return Refuse(name, "no fmt chunk");
    if (!pcm) return Refuse(name, "no data chunk");

    const Format& f = *format;
    if (f.tag != kFormatPcm && f.tag != kFormatFloat)
        return Refuse(name, "format tag " + std::to_string(f.tag) + " is not PCM or float");
    if (f.channels < 1 || f.channels > 2)
        return Refuse(name, std::to_string(f.channels) + " channels (only mono and stereo)");
    if (f.rate == 0 || f.rate > kMaxRate) return Refuse(name, "sample rate " + std::to_string(f.rate) + " is out of range");
    if (f.tag == kFormatPcm && f.bits != 8 && f.bits != 16)
        return Refuse(name, std::to_string(f.bits) + "-bit PCM is not supported (8 or 16)");
    if (f.tag == kFormatFloat && f.bits != 32)
        return Refuse(name, std::to_string(f.bits) + "-bit float is not supported (32)");
    const size_t bytesPerSample = f.bits / 8u;
    // Makes sure samples are tightly packed, as the decoding loop assumes: 16-bit stereo must have
    // 4. With the checks above it also rules out a zero divisor below.
    if (f.blockAlign != f.channels * bytesPerSample)
        return Refuse(name, "block align " + std::to_string(f.blockAlign) + " does not match " +
                                std::to_string(f.channels) + " channels of " + std::to_string(f.bits) + " bits");
    // An incomplete last frame is dropped: 10 bytes at 4 per frame give 2 frames.
    const size_t frames = pcmBytes / f.blockAlign;
    if (frames == 0) return Refuse(name, "no samples");

    std::vector<float> samples(frames * f.channels);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = Decode(pcm + i * bytesPerSample, f);
    if (static_cast<int>(f.rate) != AudioClip::kMixerRate)
        samples = Resample(samples, f.channels, static_cast<int>(f.rate), AudioClip::kMixerRate);
    return AudioClip(name, std::move(samples), f.channels, AudioClip::kMixerRate);
}

std::optional<AudioClip> WavLoader::FromFile(const std::filesystem::path& path, const std::string& name) {
    const std::string clipName = name.empty() ? path.stem().string() : name;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("WAV \"", clipName, "\" refused: cannot open ", path.string());
        return std::nullopt;
    }
    // The extra parentheses keep this from being parsed as a function declaration. An empty file
    // gives no bytes, which FromBytes refuses as too short.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromBytes(clipName, bytes);
}

} // namespace engine
