// Generic JSON file helper over a record type T that offers
// `nlohmann::ordered_json T::ToJson() const` and
// `static T T::FromJson(const nlohmann::ordered_json&, std::string_view where)`.
// Game data files hold a GameData<T> root; user data files hold one T. All
// writes are whole-file and crash-safe (see UserDataFiles).
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/equipment/GameData.h"
#include "game/equipment/UserDataFiles.h"

namespace game {

template <class T>
concept JsonRecord = requires(const T& t, const nlohmann::ordered_json& j, std::string_view where) {
    { t.ToJson() } -> std::convertible_to<nlohmann::ordered_json>;
    { T::FromJson(j, where) } -> std::convertible_to<T>;
};

template <JsonRecord T> class ReadWriteUserData {
public:
    // The whole file text; nothing for an empty ("Cannot load ...") or unreadable
    // ("Exception loading ...") file.
    static std::optional<std::string> LoadJsonDataAsString(const std::string& filePath) {
        return UserDataFiles::LoadText(filePath);
    }

    static bool SaveUserData(const std::string& content, const std::string& filePath) {
        return UserDataFiles::Save(content, filePath);
    }

    // The "gameData" elements in file order; empty (logged) when the file cannot be
    // read or has no "gameData" array.
    static std::vector<T> GetGameData(const std::string& filePath) {
        std::optional<nlohmann::ordered_json> tree = UserDataFiles::LoadTree(filePath);
        if (!tree) {
            engine::Log::Error("Cannot load ", filePath, " data!");
            return {};
        }
        return GameDataOf(*tree, filePath);
    }

    // The same from a tree already parsed from `filePath`.
    static std::vector<T> GameDataOf(const nlohmann::ordered_json& tree, const std::string& filePath) {
        std::vector<T> out;
        const auto array = tree.is_object() ? tree.find("gameData") : tree.end();
        if (array == tree.end() || !array->is_array()) {
            engine::Log::Error("Cannot load ", filePath, " data! It has no \"gameData\" array.");
            return out;
        }
        out.reserve(array->size());
        for (size_t i = 0; i < array->size(); ++i) {
            const std::string where = filePath + " gameData[" + std::to_string(i) + "]";
            out.push_back(T::FromJson((*array)[i], where));
        }
        return out;
    }

    static bool AddGameData(const T& t, const std::string& filePath) {
        return UserDataFiles::EditGameData(filePath, [&](nlohmann::ordered_json& gameData) {
            gameData.push_back(t.ToJson());
            return true;
        });
    }

    // Replaces element `index`; an index outside the array writes nothing.
    static bool UpdateGameData(const T& t, int index, const std::string& filePath) {
        return UserDataFiles::EditGameData(filePath, [&](nlohmann::ordered_json& gameData) {
            if (index < 0 || static_cast<size_t>(index) >= gameData.size()) {
                engine::Log::Error("Cannot update element ", index, " of ", filePath, ": it holds ",
                                   gameData.size(), " elements; nothing written");
                return false;
            }
            gameData[static_cast<size_t>(index)] = t.ToJson();
            return true;
        });
    }

    // Replaces elements 0..items.size()-1 in a single write (elements past them stay);
    // a file with fewer elements writes nothing.
    static bool UpdateGameData(const std::vector<T>& items, const std::string& filePath) {
        return UserDataFiles::EditGameData(filePath, [&](nlohmann::ordered_json& gameData) {
            if (items.size() > gameData.size()) {
                engine::Log::Error("Cannot rewrite ", items.size(), " elements of ", filePath, ": it holds ",
                                   gameData.size(), "; nothing written");
                return false;
            }
            for (size_t i = 0; i < items.size(); ++i) gameData[i] = items[i].ToJson();
            return true;
        });
    }

    // Writes the text resource `jsonName` to `filePath` unchanged; false when the
    // resource is missing (nothing is created) or the write fails.
    static bool CreatDefaultData(const std::string& jsonName, const std::string& filePath) {
        std::optional<std::string> text = engine::Resources::LoadText(jsonName);
        if (!text) {
            engine::Log::Error("Cannot create ", filePath, ": no default data \"", jsonName, "\"");
            return false;
        }
        return UserDataFiles::Save(*text, filePath);
    }

    // The file parsed as one T; nothing when it cannot be read or parsed.
    static std::optional<T> GetUserData(const std::string& filePath) {
        std::optional<nlohmann::ordered_json> tree = UserDataFiles::LoadTree(filePath);
        if (!tree) return std::nullopt;
        return T::FromJson(*tree, filePath);
    }

    static bool UpdateUserData(const T& t, const std::string& filePath) {
        return UserDataFiles::Save(UserDataFiles::Dump(t.ToJson()), filePath);
    }
};

} // namespace game
