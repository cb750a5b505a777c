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
std::uint64_t Get(std::string_view bytes, size_t at, int size) {
    std::uint64_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return v;
}

constexpr bool kLittleEndian = std::endian::native == std::endian::little;

std::uint64_t Word(const char* p) {
    std::uint64_t v = 0;
    if constexpr (kLittleEndian) {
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
        h ^= h >> 29;
    }
    for (; i < data.size(); ++i) {
        h ^= static_cast<unsigned char>(data[i]);
        h *= kPrime;
    }
    return h;
}

std::optional<Pcm16> Refuse(std::string* why, const char* reason) {
    if (why) *why = reason;
    return std::nullopt;
}

} // namespace

std::string EncodeCachedWav(const Pcm16& pcm, std::uint32_t contentVersion) {
    std::string data(pcm.samples.size() * 2, '\0');
    if constexpr (kLittleEndian) {
        std::memcpy(data.data(), pcm.samples.data(), data.size());
    } else {
        for (size_t i = 0; i < pcm.samples.size(); ++i) {
            const auto v = static_cast<std::uint16_t>(pcm.samples[i]);
            data[2 * i] = static_cast<char>(v & 0xFF);
            data[2 * i + 1] = static_cast<char>(v >> 8);
        }
    }
    const auto channels = static_cast<std::uint16_t>(pcm.channels);
    std::string out;
    out.reserve(kHeaderBytes + data.size());
    out += "RIFF";
    Put32(out, static_cast<std::uint32_t>(kHeaderBytes - 8 + data.size()));
    out += "WAVE";
    out += "fmt ";
    Put32(out, 16);
    Put16(out, 1); // integer PCM
    Put16(out, channels);
    Put32(out, kRate);
    Put32(out, kRate * channels * 2);
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    out += "mdac";
    Put32(out, 16);
    Put32(out, contentVersion);
    Put32(out, 0);
    Put64(out, Checksum(data));
    out += "data";
    Put32(out, static_cast<std::uint32_t>(data.size()));
    out += data;
    return out;
}

std::optional<Pcm16> DecodeCachedWav(std::string_view b, std::uint32_t contentVersion, std::string* why) {
    if (b.size() < kHeaderBytes) return Refuse(why, "shorter than its header");
    if (b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE" || b.substr(12, 4) != "fmt " || b.substr(36, 4) != "mdac" ||
        b.substr(60, 4) != "data")
        return Refuse(why, "not a clip cache file");
    if (Get(b, 4, 4) != b.size() - 8) return Refuse(why, "its length does not match its header");
    const auto channels = static_cast<int>(Get(b, 22, 2));
    if (Get(b, 16, 4) != 16 || Get(b, 20, 2) != 1 || (channels != 1 && channels != 2) || Get(b, 24, 4) != kRate ||
        Get(b, 28, 4) != kRate * static_cast<std::uint32_t>(channels) * 2 ||
        Get(b, 32, 2) != static_cast<std::uint64_t>(channels) * 2 || Get(b, 34, 2) != 16)
        return Refuse(why, "unexpected sample format");
    if (Get(b, 40, 4) != 16 || Get(b, 44, 4) != contentVersion) return Refuse(why, "made by another content version");
    const std::uint64_t dataBytes = Get(b, 64, 4);
    if (dataBytes != b.size() - kHeaderBytes || dataBytes == 0 || dataBytes % (static_cast<std::uint64_t>(channels) * 2) != 0)
        return Refuse(why, "its sample data is cut short or padded");
    const std::string_view data = b.substr(kHeaderBytes);
    if (Checksum(data) != Get(b, 52, 8)) return Refuse(why, "its checksum does not match");
    Pcm16 pcm;
    pcm.channels = channels;
    pcm.samples.resize(data.size() / 2);
    if constexpr (kLittleEndian) {
        std::memcpy(pcm.samples.data(), data.data(), data.size());
    } else {
        for (size_t i = 0; i < pcm.samples.size(); ++i)
            pcm.samples[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(Get(data, 2 * i, 2)));
    }
    return pcm;
}

AudioClipCache::AudioClipCache(std::filesystem::path folder, std::uint32_t contentVersion)
    : m_folder(std::move(folder)), m_version(contentVersion) {}

std::filesystem::path AudioClipCache::PathFor(const std::string& clipName) const {
    return m_folder / (clipName + ".v" + std::to_string(m_version) + ".wav");
}

AudioClipCache::Entry AudioClipCache::Read(const std::string& clipName) const {
    Entry entry;
    const std::filesystem::path path = PathFor(clipName);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return entry;
    std::optional<std::string> bytes = engine::Files::ReadAll(path);
    if (!bytes) {
        entry.status = Status::Damaged;
        entry.why = "it cannot be read";
        return entry;
    }
    std::optional<Pcm16> pcm = DecodeCachedWav(*bytes, m_version, &entry.why);
    if (!pcm) {
        entry.status = Status::Damaged;
        return entry;
    }
    entry.status = Status::Loaded;
    entry.pcm = std::move(*pcm);
    return entry;
}

bool AudioClipCache::Write(const std::string& clipName, const Pcm16& pcm) const {
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    if (ec) {
        engine::Log::Warning("audio cache: cannot make ", m_folder.string(), ": ", ec.message());
        return false;
    }
    return engine::Files::WriteAtomic(PathFor(clipName), EncodeCachedWav(pcm, m_version));
}

void AudioClipCache::RemoveStale(const std::vector<std::string>& clipNames) const {
    std::error_code ec;
    if (!std::filesystem::is_directory(m_folder, ec)) return;
    for (const auto& item : std::filesystem::directory_iterator(m_folder, ec)) {
        const std::string file = item.path().filename().string();
        if (item.path().extension() != ".wav") continue;
        for (const std::string& name : clipNames) {
            const std::string prefix = name + ".v";
            if (file.rfind(prefix, 0) == 0 && item.path() != PathFor(name)) {
                std::error_code removeError;
                std::filesystem::remove(item.path(), removeError);
            }
        }
    }
}

} // namespace game
