// Placing parts of a land chunk on the track drum: chunk assets are modelled
// around their pivot on the drum axis, with the road on the drum's outer surface.
#pragma once

#include "engine/core/Math.h"
#include "game/race/SceneControl.h"

namespace game {

struct DrumPlacement {
    static constexpr float Radius = SceneControl::LANDRADIUS;
    // Each chunk spans half its angle either side of its pivot angle, so props
    // tilted up to 10 degrees either way stay on their own chunk.
    static constexpr float HalfAngle = SceneControl::LANDANGLE / 2;
    static constexpr float HalfLength = SceneControl::LANDLONG / 2;

    // A part `along` units of road ahead of the pivot, `x` across, `height` above
    // the road, turned by `yaw` about its own up axis (which points away from the axis).
    static engine::Matrix4 At(float along, float x, float height, float yaw = 0) {
        const float degrees = along / Radius * engine::kRad2Deg;
        return engine::Matrix4::TRS({}, engine::Quaternion::Euler(degrees, 0, 0), engine::Vector3::One()) *
               engine::Matrix4::TRS({x, Radius + height, 0}, engine::Quaternion::Euler(0, yaw, 0),
                                    engine::Vector3::One());
    }
};

} // namespace game
