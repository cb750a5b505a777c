// Settings for a whole UI subtree: alpha multiplies the opacity of everything
// drawn below (fades), interactable=false disables the selectables below, and
// blocksRaycasts=false lets pointers pass through the subtree.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class CanvasGroup final : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false; // groups above this one stop counting

    // Product of the enabled groups' alpha from `object` up (clamped to 0..1).
    static float AlphaAt(const GameObject& object);
    // False when an enabled group from `object` up forbids interaction.
    static bool InteractableAt(const GameObject& object);
};

} // namespace engine
