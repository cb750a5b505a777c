// The seven motorbike bodies as data: side-profile shells, struts, blocks and
// lamps in the bike's own space (y up, facing +z, wheels touching y = 0). The
// same parts build the 3D model and paint the side-view picture, so the two
// always agree. Bodies 0-2 are the catalogue; 3-6 are recoloured silhouettes
// the computer riders ride (rider index + 1).
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace game {

enum class BodySilhouette { Sport, Cruiser, DirtBike };

struct MotorbikeBodyDesign {
    enum class Role { Main, Accent, Seat, Metal, Frame, Glass, Lamp, TailLamp };

    // A side outline, points as (z, y), extruded across x.
    struct Shell {
        std::vector<engine::Vector2> outline;
        float width;
        Role role;
    };
    // A round bar from a to b, points as (z, y), once per x offset.
    struct Strut {
        engine::Vector2 from, to;
        float radius;
        std::vector<float> xOffsets;
        Role role;
    };
    // A box tilted about x by `pitch` degrees (positive tips the front down).
    struct Block {
        engine::Vector3 center, size;
        float pitch;
        Role role;
    };
    struct Lamp {
        engine::Vector3 center;
        float radius;
        Role role;
    };

    BodySilhouette silhouette;
    float backWheelZ, frontWheelZ; // axles sit at y = kWheelRadius
    std::vector<Shell> shells;     // in painting order, back to front
    std::vector<Strut> struts;
    std::vector<Block> blocks;
    std::vector<Lamp> lamps;
    engine::Color main, accent, seat;

    engine::Color ColorOf(Role role) const;
};

inline constexpr float kWheelRadius = 0.3f;
inline constexpr int kMotorbikeBodyDesignCount = 7;

// Body 0..6; numbers outside fall back to body 0.
const MotorbikeBodyDesign& BodyDesign(int identify);

} // namespace game
