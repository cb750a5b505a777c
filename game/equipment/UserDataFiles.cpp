/*
 * Reads and rewrites whole data files, turning each failure into a log line and an empty or false
 * result. The reads are layered: LoadText fetches the text, LoadTree parses it, and EditGameData
 * hands one array of the parsed tree to a callback before the tree goes through Dump and Save. A
 * failure in one layer stops those above it, so a file that can't be read or parsed is not written
 * over. Nothing is remembered between calls.
 */
#include "game/equipment/UserDataFiles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"

namespace game {

namespace {

std::string WhyUnreadable(const std::string& filePath, int savedErrno) {
    std::error_code ec;
    // The error_code overload reports a failed lookup through `ec` instead of throwing, so
    // building a log message can't raise an exception.
    const auto status = std::filesystem::status(filePath, ec);
    if (!std::filesystem::exists(status)) return "No such file";
    if (std::filesystem::is_directory(status)) return "Is a directory";
    if (!std::filesystem::is_regular_file(status)) return "Not a regular file";
    return savedErrno ? std::strerror(savedErrno) : "Read failed";
}

} // namespace

std::optional<std::string> UserDataFiles::LoadText(const std::string& filePath) {
    // Library calls don't reset errno on success, so an old value left here could be logged as the
    // reason for this failure.
    errno = 0;
    std::optional<std::string> text = engine::Files::ReadAll(filePath);
    if (!text) {
        engine::Log::Error("Exception loading ", filePath, " data! ", WhyUnreadable(filePath, errno));
        return std::nullopt;
    }
    if (text->empty()) {
        engine::Log::Error("Cannot load ", filePath, " data!");
        return std::nullopt;
    }
    return text;
}

bool UserDataFiles::Save(const std::string& content, const std::string& filePath) {
    if (engine::Files::WriteAtomic(filePath, content)) return true;
    engine::Log::Error("Cannot save ", filePath, " data! The previous file is kept.");
    return false;
}

std::optional<nlohmann::ordered_json> UserDataFiles::LoadTree(const std::string& filePath) {
    std::optional<std::string> text = LoadText(filePath);
    if (!text) return std::nullopt;
    std::optional<nlohmann::ordered_json> tree = engine::ParseOrderedJson(*text, filePath);
    if (!tree) engine::Log::Error("Cannot parse ", filePath, " data! The file is left as it is.");
    return tree;
}

bool UserDataFiles::EditGameData(const std::string& filePath,
                                 const std::function<bool(nlohmann::ordered_json& gameData)>& edit) {
    std::optional<nlohmann::ordered_json> tree = LoadTree(filePath);
    if (!tree) {
        engine::Log::Error("Nothing written to ", filePath, ": it cannot be read");
        return false;
    }
    // end() stands for both a missing key and a root that is no object, such as `[1, 2]`, so one
    // test below covers both.
    auto array = tree->is_object() ? tree->find("gameData") : tree->end();
    if (array == tree->end() || !array->is_array()) {
        engine::Log::Error("Nothing written to ", filePath, ": it has no \"gameData\" array");
        return false;
    }
    // `edit` works in place on the loaded tree. When it declines, its changes are dropped with the
    // tree, and the caller gets the same false as for a failed read or save.
    if (!edit(*array)) return false;
    return Save(Dump(*tree), filePath);
}

std::string UserDataFiles::Dump(const nlohmann::ordered_json& tree) { return engine::DumpJson(tree); }

} // namespace game
