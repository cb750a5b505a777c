// The record-independent half of ReadWriteUserData: whole-file text reads with
// the game's log lines, crash-safe whole-file writes, and edits of a file's
// "gameData" array that write nothing when the file has no such array.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace game {

class UserDataFiles {
public:
    // The whole text; nothing for an empty or unreadable file (both logged as errors).
    static std::optional<std::string> LoadText(const std::string& filePath);
    // Replaces the file in one step (a temporary beside it, renamed over): a failed
    // write leaves the old file as it was. False when nothing landed.
    static bool Save(const std::string& content, const std::string& filePath);
    // The file parsed as a JSON tree (key order kept); nothing (logged) when it is
    // missing, empty or not JSON.
    static std::optional<nlohmann::ordered_json> LoadTree(const std::string& filePath);
    // Loads the tree, hands its "gameData" array to `edit` and writes the tree back
    // when `edit` returns true. Without a parsable array nothing is written.
    static bool EditGameData(const std::string& filePath,
                             const std::function<bool(nlohmann::ordered_json& gameData)>& edit);
    // The text as written: compact, non-ASCII kept as UTF-8.
    static std::string Dump(const nlohmann::ordered_json& tree);
};

} // namespace game
