// The eighteen wheels as data: tyre, rim, hub and a spoke pattern with their
// colours. Wheels carrying a trait get a coloured sidewall: gold for the
// invincible set (8-11), flame red for the berserk set (12-15). The same data
// builds the 3D wheel and paints its picture.
#pragma once

#include "engine/render/Color.h"

namespace game {

struct MotorbikeWheelDesign {
    enum class Spokes {
        Straight, // thin radial bars
        Twin,     // pairs of bars
        Blade,    // wide bars set off the centre, like a turbine
        Star,     // one star-shaped plate
        Disc,     // a solid disc with an eye-like ring
    };

    Spokes spokes;
    int count; // bars, pairs, blades or star points
    engine::Color tyre, sidewall, rim, spoke, hub;
};

inline constexpr int kMotorbikeWheelDesignCount = 18;

// Wheel 0..17; numbers outside fall back to wheel 0.
const MotorbikeWheelDesign& WheelDesign(int identify);

} // namespace game
