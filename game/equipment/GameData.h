// Root record of a game data file: {"gameData": [T, ...]}.
#pragma once

#include <vector>

namespace game {

template <class T> struct GameData {
    std::vector<T> gameData;
};

} // namespace game
