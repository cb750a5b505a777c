// What a pointer at a screen position hits: every raycast-target graphic under
// an enabled root canvas with a GraphicRaycaster, skipping inactive objects,
// disabled graphics, subtrees whose canvas group does not block raycasts, and
// descendants of a mask outside the mask's rectangle. Top-most first: higher
// canvases (in drawing order), then later siblings and children over parents.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class GraphicRaycast {
public:
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);
};

} // namespace engine
