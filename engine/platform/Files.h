// Whole-file reads and crash-safe whole-file writes. A write either lands
// completely or leaves the previous file untouched; nothing in between.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Files {
public:
    // The file's bytes, or nullopt when it is missing, not a regular file or unreadable.
    // Never blocks on a FIFO or device: those are refused (logged) without being read.
    static std::optional<std::string> ReadAll(const std::filesystem::path& path);
    // The same refusals, read straight into the caller's storage (no second copy of a
    // large file): `storage(size)` is called once with the file's size and returns
    // where that many bytes go. Returns how many were read (fewer if the file shrank
    // meanwhile; what it grew by is not read).
    static std::optional<size_t> ReadAllInto(const std::filesystem::path& path,
                                             const std::function<char*(size_t)>& storage);

    // Writes to a temporary file beside the target, syncs it, renames it over the
    // target and syncs the folder. On failure the old file is intact, the temporary
    // file is gone and the reason is logged. `mode` is the new file's permissions
    // (0600 for anything that must stay the owner's alone).
    [[nodiscard]] static bool WriteAtomic(const std::filesystem::path& path, std::string_view content,
                                          unsigned mode = 0644);
    // The same with the content in parts, written one after the other (no joined copy).
    [[nodiscard]] static bool WriteAtomic(const std::filesystem::path& path, std::initializer_list<std::string_view> parts,
                                          unsigned mode = 0644);
};

} // namespace engine
