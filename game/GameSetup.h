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
    bool autoplayShop = false; // with autoplay: upgrade on the equipment screen between races
};

void RegisterGame(engine::Runtime& runtime, const GameOptions& options);
const GameOptions& Options();

} // namespace game
