// Rendered clips kept on disk between launches. Each clip is one 16-bit PCM WAV
// (so any player can open it) named after the clip and the content version, with
// an extra "mdac" chunk holding that version and a checksum of the samples, so a
// stale, cut-short or damaged file is refused rather than played.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct Pcm16 {
    std::vector<std::int16_t> samples; // interleaved
    int channels = 1;
};

// The whole file for `pcm` at the mixer rate.
std::string EncodeCachedWav(const Pcm16& pcm, std::uint32_t contentVersion);
// The samples, or nullopt with `why` filled in when the bytes are not exactly such a file.
std::optional<Pcm16> DecodeCachedWav(std::string_view bytes, std::uint32_t contentVersion, std::string* why = nullptr);

class AudioClipCache {
public:
    AudioClipCache(std::filesystem::path folder, std::uint32_t contentVersion);

    const std::filesystem::path& Folder() const { return m_folder; }
    // folder / "NAME.vVERSION.wav"
    std::filesystem::path PathFor(const std::string& clipName) const;

    enum class Status { Loaded, Missing, Damaged };
    struct Entry {
        Status status = Status::Missing;
        Pcm16 pcm;
        std::string why; // for Damaged
    };
    Entry Read(const std::string& clipName) const;
    // Makes the folder when needed; false (logged) when the file could not be written.
    [[nodiscard]] bool Write(const std::string& clipName, const Pcm16& pcm) const;
    // Deletes the files these clips left under other content versions.
    void RemoveStale(const std::vector<std::string>& clipNames) const;

private:
    std::filesystem::path m_folder;
    std::uint32_t m_version;
};

} // namespace game
