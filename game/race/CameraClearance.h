// Keeps the race camera out of the riders' models: the start swoop comes in to
// two units and the finish zoom to three, close enough to a neighbour on the
// grid (or a rival riding alongside) to put the lens inside its bike.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace game {

struct CameraClearance {
    // Room kept between the lens and a model's box: more than the near plane
    // reaches at the view's corners, so no polygon of the model is cut open.
    static constexpr float Margin = 0.3f;

    // World box around the enabled mesh renderers under `root`; false when it has none.
    [[nodiscard]] static bool ModelBounds(const engine::GameObject& root, engine::Bounds& out);
    // `point` moved out of `box` grown by `margin` through the nearest side or the
    // top (never through the road underneath); unchanged when it is already outside.
    static engine::Vector3 PushOut(const engine::Bounds& box, engine::Vector3 point, float margin);
};

} // namespace game
