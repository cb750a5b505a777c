// The race phase. Every change goes through GameCentral::ChangeGameState, which
// announces it on GameCentral::ActionGameStateChange.
#pragma once

#include <cstdint>

namespace game {

enum class GameState : std::int32_t {
    Preparation = 0, // riders on the grid, track freshly laid, start control shown
    Playing = 1,     // race under way: standings every frame, input accepted
    Finish = 2,      // entered by nothing; the race camera treats it like GameOver
    GameOver = 3,    // a rider reached the finish: riders wind down, results screen
};

} // namespace game
