// One finger on the screen as the game reads it for a frame. Positions are in
// screen pixels with the origin at the bottom-left corner (y grows upwards).
#pragma once

#include "engine/core/Math.h"

namespace engine {

// Began and Ended/Canceled each last exactly one frame; a held finger that did
// not move this frame is Stationary.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

const char* TouchPhaseName(TouchPhase phase);

struct Touch {
    int fingerId = -1;
    Vector2 position{};
    Vector2 deltaPosition{}; // movement since the previous frame
    TouchPhase phase = TouchPhase::Canceled;
};

} // namespace engine
