// What a computer rider does sideways: ride straight, or slide to a random lane.
// `elude` and `cruise` are entered by no transition (they ride straight too).
#pragma once

#include <cstdint>

namespace game {

enum class AIBehavior : std::int32_t {
    rigid = 0,  // ride straight
    random = 1, // slide to a random lane
    elude = 2,
    cruise = 3,
};

} // namespace game
