// Registers the game with the engine: its scenes by build index and its start hooks.
#pragma once

#include <string>

namespace engine {
class Runtime;
}

namespace game {

struct GameOptions {
    bool headless = false;
    bool autoplay = false;
    int races = -1;
};

void RegisterGame(engine::Runtime& runtime, const GameOptions& options);
const GameOptions& Options();

} // namespace game
