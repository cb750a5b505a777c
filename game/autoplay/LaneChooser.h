// The autopilot's eyes: picks the lane to steer for from the props ahead,
// towards pick-ups and clear of obstacles that can still be dodged in time.
#pragma once

#include <vector>

#include "game/props/BuffType.h"

namespace game {

struct PropSighting {
    BuffType type;
    float x;         // across the road
    float ahead;     // distance along the road in front of the human
    float halfWidth; // half the prop's width
};

class LaneChooser {
public:
    static constexpr float LookAhead = 30;   // props further ahead are not considered yet
    static constexpr float LaneLimit = 3.6f; // lanes considered: [-3.6, 3.6]
    static constexpr float LaneStep = 0.3f;
    static constexpr float RiderHalfWidth = 0.4f;
    static constexpr float SteerSpeed = 6;   // sideways units per second the autopilot allows itself
    static constexpr float KeepBonus = 0.4f; // a new lane must beat the current target by this

    // The lane to ride in, given the human's x and speed and the props in sight.
    static float Choose(float humanX, float speed, const std::vector<PropSighting>& props, float currentTarget);
    // How much a lane is worth (higher is better).
    static float Score(float lane, float humanX, float speed, const std::vector<PropSighting>& props);
};

} // namespace game
