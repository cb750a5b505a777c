// Painted pictures kept on disk between launches, like the audio clips: one file
// per picture named after it and the content version, holding a small header
// (magic, format, content version, size, a checksum of the pixels, the slices of
// a picture stored narrow) and the raw RGBA rows, so reading one back is a copy,
// and a stale, cut-short or damaged file is refused and painted again rather than shown.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Image.h"

namespace game {

// The whole file for `image`.
std::string EncodeCachedPicture(const engine::Image& image, std::uint32_t contentVersion);
// The picture, or nullopt with `why` filled in when the bytes are not exactly such a file.
std::optional<engine::Image> DecodeCachedPicture(std::string_view bytes, std::uint32_t contentVersion,
                                                 std::string* why = nullptr);

class PictureCache {
public:
    PictureCache(std::filesystem::path folder, std::uint32_t contentVersion);

    const std::filesystem::path& Folder() const { return m_folder; }
    std::uint32_t Version() const { return m_version; }
    // folder / "NAME.vVERSION.pic", with any character of the name other than
    // letters, digits, '-' and '_' spelled %XX so names like "Dialog/Glow" stay one file.
    std::filesystem::path PathFor(const std::string& pictureName) const;

    enum class Status { Loaded, Missing, Damaged };
    struct Entry {
        Status status = Status::Missing;
        engine::Image image;
        std::string why; // for Damaged
    };
    Entry Read(const std::string& pictureName) const;
    // The picture's size from its file's header, without reading its pixels; nullopt
    // when the header is not one of ours or the file's length does not match it (the
    // pixels are checked when read).
    struct Size {
        int width = 0, height = 0; // of the stored picture
        std::optional<engine::PictureSlices> slices;
    };
    std::optional<Size> PeekSize(const std::string& pictureName) const;
    bool Has(const std::string& pictureName) const;
    // Makes the folder when needed; false when the file could not be written.
    [[nodiscard]] bool Write(const std::string& pictureName, const engine::Image& image) const;
    // Deletes picture files of other content versions.
    void RemoveStale() const;

private:
    std::filesystem::path m_folder;
    std::uint32_t m_version;
};

} // namespace game
