/*
 * Stores 16-bit audio clips as WAV files and reads them back only when they are intact and of the
 * right content version. Writing puts a fixed header, with the version and a checksum of the
 * samples, in front of little-endian sample data. Reading passes the whole file through
 * CheckCachedWav before any sample is used. DecodeCachedWav copies the samples out of a given
 * buffer, while AudioClipCache::Read reuses the file buffer as the sample buffer. The version is
 * also part of the file name, which lets RemoveStale find files left by other versions.
 */
#include "game/content/audio/AudioClipCache.h"

#include <bit>
#include <cstring>
#include <system_error>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace game {

namespace {

constexpr size_t kHeaderBytes = 68; // RIFF 12 + fmt 24 + mdac 24 + data header 8
constexpr std::uint32_t kRate = engine::AudioClip::kMixerRate;

void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// Starts at the highest byte, so the first byte in the file ends up lowest on either kind of host.
// It has no bounds check: the caller must know that the bytes exist.
std::uint64_t Get(std::string_view bytes, size_t at, int size) {
    std::uint64_t v = 0;
    // Without the unsigned cast, a byte of 0x80 or more could sign-extend and overwrite the higher
    // bits.
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return v;
}

constexpr bool kLittleEndian = std::endian::native == std::endian::little;

std::uint64_t Word(const char* p) {
    std::uint64_t v = 0;
    if constexpr (kLittleEndian) {
        // memcpy works at any alignment; the other branch builds the same value, so checksums
        // agree between hosts.
        std::memcpy(&v, p, 8);
    } else {
        for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    }
    return v;
}

// FNV-1a over 64-bit little-endian words (then the odd bytes): cheap enough for
// megabytes at start-up, and any damaged or shifted byte changes it.
std::uint64_t Checksum(std::string_view data) {
    constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t h = 1469598103934665603ull;
    size_t i = 0;
    for (; i + 8 <= data.size(); i += 8) {
        h ^= Word(data.data() + i);
        h *= kPrime;
        // Multiplication carries changes only upwards, so the shift brings high bits back down to
        // the low ones.
        h ^= h >> 29;
    }
    for (; i < data.size(); ++i) {
        h ^= static_cast<unsigned char>(data[i]);
        h *= kPrime;
    }
    return h;
}

} // namespace

namespace {
// The samples as the file holds them: little-endian 16-bit.
std::string_view SampleBytes(const Pcm16& pcm) {
    // A view into the clip's own storage: it is valid only while pcm lives and its samples are not
    // resized.
    return {reinterpret_cast<const char*>(pcm.samples.data()), pcm.samples.size() * 2};
}

std::string SwappedSampleBytes(const Pcm16& pcm) {
    std::string data(pcm.samples.size() * 2, '\0');
    for (size_t i = 0; i < pcm.samples.size(); ++i) {
        const auto v = static_cast<std::uint16_t>(pcm.samples[i]);
        data[2 * i] = static_cast<char>(v & 0xFF);
        data[2 * i + 1] = static_cast<char>(v >> 8);
    }
    return data;
}

// The file's 68 bytes before `data` (the samples in file order).
std::string CachedWavHeader(int channelCount, std::string_view data, std::uint32_t contentVersion) {
    const auto channels = static_cast<std::uint16_t>(channelCount);
    std::string out;
    out.reserve(kHeaderBytes);
    out += "RIFF";
    // RIFF sizes leave out the first 8 bytes: 4000 bytes of samples make a 4068-byte file and a
    // value of 4060 here.
    Put32(out, static_cast<std::uint32_t>(kHeaderBytes - 8 + data.size()));
    out += "WAVE";
    out += "fmt ";
    Put32(out, 16);
    Put16(out, 1); // integer PCM
    Put16(out, channels);
    Put32(out, kRate);
    // Bytes per second, at two bytes for each channel's sample; the next field is the bytes in one
    // frame.
    Put32(out, kRate * channels * 2);
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    // An extra chunk of 16 bytes: the version, a zero word and the checksum. WAV readers skip
    // chunks they do not know, so the file still plays elsewhere. CheckCachedWav reads these
    // fields at fixed offsets, so any change in layout must be made in both places.
    out += "mdac";
    Put32(out, 16);
    Put32(out, contentVersion);
    Put32(out, 0);
    Put64(out, Checksum(data));
    out += "data";
    Put32(out, static_cast<std::uint32_t>(data.size()));
    return out;
}
} // namespace

std::string EncodeCachedWav(const Pcm16& pcm, std::uint32_t contentVersion) {
    if constexpr (kLittleEndian) {
        const std::string_view data = SampleBytes(pcm);
        return CachedWavHeader(pcm.channels, data, contentVersion) + std::string(data);
    } else {
        const std::string data = SwappedSampleBytes(pcm);
        return CachedWavHeader(pcm.channels, data, contentVersion) + data;
    }
}

namespace {
// The channel count of a whole, current, undamaged clip file, or 0 with `why` filled in.
int CheckCachedWav(std::string_view b, std::uint32_t contentVersion, std::string* why) {
    const auto refuse = [why](const char* reason) {
        if (why) *why = reason;
        return 0;
    };
    // Must stay first, because every later check reads at fixed offsets inside the header.
    if (b.size() < kHeaderBytes) return refuse("shorter than its header");
    if (b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE" || b.substr(12, 4) != "fmt " || b.substr(36, 4) != "mdac" ||
        b.substr(60, 4) != "data")
        return refuse("not a clip cache file");
    if (Get(b, 4, 4) != b.size() - 8) return refuse("its length does not match its header");
    const auto channels = static_cast<int>(Get(b, 22, 2));
    if (Get(b, 16, 4) != 16 || Get(b, 20, 2) != 1 || (channels != 1 && channels != 2) || Get(b, 24, 4) != kRate ||
        Get(b, 28, 4) != kRate * static_cast<std::uint32_t>(channels) * 2 ||
        Get(b, 32, 2) != static_cast<std::uint64_t>(channels) * 2 || Get(b, 34, 2) != 16)
        return refuse("unexpected sample format");
    if (Get(b, 40, 4) != 16 || Get(b, 44, 4) != contentVersion) return refuse("made by another content version");
    const std::uint64_t dataBytes = Get(b, 64, 4);
    // The samples must fill the rest of the file exactly, with at least one whole frame: 2 bytes
    // for mono, 4 for stereo.
    if (dataBytes != b.size() - kHeaderBytes || dataBytes == 0 || dataBytes % (static_cast<std::uint64_t>(channels) * 2) != 0)
        return refuse("its sample data is cut short or padded");
    // Left until last because it is the one check that walks through all the sample data.
    if (Checksum(b.substr(kHeaderBytes)) != Get(b, 52, 8)) return refuse("its checksum does not match");
    return channels;
}

// Little-endian file order to the host's, in place.
void SamplesToHostOrder(std::vector<std::int16_t>& samples) {
    if constexpr (!kLittleEndian) {
        for (std::int16_t& v : samples) {
            const auto u = static_cast<std::uint16_t>(v);
            v = static_cast<std::int16_t>(static_cast<std::uint16_t>((u >> 8) | (u << 8)));
        }
    }
}
} // namespace

std::optional<Pcm16> DecodeCachedWav(std::string_view b, std::uint32_t contentVersion, std::string* why) {
    const int channels = CheckCachedWav(b, contentVersion, why);
    if (channels == 0) return std::nullopt;
    const std::string_view data = b.substr(kHeaderBytes);
    Pcm16 pcm;
    pcm.channels = channels;
    // The check has already ensured an even, non-zero byte count, so the halved size holds exactly
    // what memcpy writes.
    pcm.samples.resize(data.size() / 2);
    std::memcpy(pcm.samples.data(), data.data(), data.size());
    SamplesToHostOrder(pcm.samples);
    return pcm;
}

AudioClipCache::AudioClipCache(std::filesystem::path folder, std::uint32_t contentVersion)
    : m_folder(std::move(folder)), m_version(contentVersion) {}

std::filesystem::path AudioClipCache::PathFor(const std::string& clipName) const {
    // A clip named "theme" at version 3 becomes "theme.v3.wav", so a new version looks for a
    // different file.
    return m_folder / (clipName + ".v" + std::to_string(m_version) + ".wav");
}

AudioClipCache::Entry AudioClipCache::Read(const std::string& clipName) const {
    Entry entry;
    const std::filesystem::path path = PathFor(clipName);
    std::error_code ec;
    // A file that does not exist is not reported as Damaged; the entry goes back as constructed.
    if (!std::filesystem::exists(path, ec)) return entry;
    // Read straight into the sample buffer, header and all, and the samples moved
    // down over the header: a music clip is megabytes, and it was held twice for a
    // moment at launch and at a race's start.
    std::vector<std::int16_t>& samples = entry.pcm.samples;
    const std::optional<size_t> size = engine::Files::ReadAllInto(path, [&samples](size_t bytes) {
        // Rounds up so that an odd length still fits: 69 bytes get 35 samples. The check then
        // refuses such a file.
        samples.resize((bytes + 1) / 2);
        return reinterpret_cast<char*>(samples.data());
    });
    if (!size) {
        // Swapping with an empty vector releases the memory, which clear() would keep reserved.
        std::vector<std::int16_t>().swap(samples);
        entry.status = Status::Damaged;
        entry.why = "it cannot be read";
        return entry;
    }
    const int channels =
        CheckCachedWav(std::string_view(reinterpret_cast<const char*>(samples.data()), *size), m_version, &entry.why);
    if (channels == 0) {
        std::vector<std::int16_t>().swap(samples);
        entry.status = Status::Damaged;
        return entry;
    }
    static_assert(kHeaderBytes % 2 == 0, "the samples stay aligned");
    constexpr size_t kHeaderSamples = kHeaderBytes / 2;
    // The two ranges overlap, so this has to be memmove. The header takes up 34 samples; a
    // 1068-byte file moves 1000 bytes down and then shrinks to 500 samples.
    std::memmove(samples.data(), samples.data() + kHeaderSamples, *size - kHeaderBytes);
    samples.resize((*size - kHeaderBytes) / 2);
    SamplesToHostOrder(samples);
    entry.pcm.channels = channels;
    entry.status = Status::Loaded;
    return entry;
}

bool AudioClipCache::Write(const std::string& clipName, const Pcm16& pcm) const {
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    // Tests the error code and not the return value, since create_directories also returns false
    // when the folder already exists.
    if (ec) {
        engine::Log::Warning("audio cache: cannot make ", m_folder.string(), ": ", ec.message());
        return false;
    }
    // Header and samples written as they are: a rendered music clip is megabytes, and
    // joining them into one file image doubled it while it was written.
    if constexpr (kLittleEndian) {
        // The view refers to the samples in pcm, so they must stay unchanged until the write is
        // done.
        const std::string_view data = SampleBytes(pcm);
        return engine::Files::WriteAtomic(PathFor(clipName), {CachedWavHeader(pcm.channels, data, m_version), data});
    } else {
        return engine::Files::WriteAtomic(PathFor(clipName), EncodeCachedWav(pcm, m_version));
    }
}

void AudioClipCache::RemoveStale(const std::vector<std::string>& clipNames) const {
    std::error_code ec;
    if (!std::filesystem::is_directory(m_folder, ec)) return;
    // If the folder cannot be opened, the iterator equals the end and the loop does not run.
    for (const auto& item : std::filesystem::directory_iterator(m_folder, ec)) {
        const std::string file = item.path().filename().string();
        if (item.path().extension() != ".wav") continue;
        for (const std::string& name : clipNames) {
            const std::string prefix = name + ".v";
            // At version 3, "theme.v2.wav" is deleted and "theme.v3.wav" stays. The ".v" in the
            // prefix keeps "theme" from matching "theme2.v1.wav", and files of clips not in the
            // list are left alone.
            if (file.rfind(prefix, 0) == 0 && item.path() != PathFor(name)) {
                // A file that cannot be deleted is passed over, and the loop goes on with the
                // rest.
                std::error_code removeError;
                std::filesystem::remove(item.path(), removeError);
            }
        }
    }
}

} // namespace game
