// The kinds of props a rider can take; their names also build the prop resource
// names ("Buffer" + name).
#pragma once

#include <cstdint>
#include <string>

namespace game {

enum class BuffType : std::int32_t {
    Fly = 0,        // pick-up: launch ramp
    SpeedUp = 1,    // pick-up: boost pad
    Bubble = 2,     // pick-up: traps the leader
    Retard = 3,     // pick-up: slows every other rider
    Invincible = 4, // pick-up: invincibility
    SpeedDown = 5,  // obstacle
};

constexpr int kBuffTypeCount = 6;

// "Fly", "SpeedUp", ...; an out-of-range value gives an empty name.
const char* BuffTypeName(BuffType type);
// "Buffer" + the name: the resource of the prop.
std::string BuffResourceName(BuffType type);

} // namespace game
