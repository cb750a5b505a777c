/*
 * Gives both mask components a rect transform when they wake, and reports an object as clipping
 * when either component on it is enabled.
 */
#include "engine/ui/Mask.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Mask::Awake() { RectTransform::Ensure(GetGameObject()); }

bool Mask::Clips(const GameObject& object) {
    const auto* mask = object.GetComponent<Mask>();
    if (mask && mask->Enabled()) return true;
    const auto* rectMask = object.GetComponent<RectMask2D>();
    return rectMask && rectMask->Enabled();
}

void RectMask2D::Awake() { RectTransform::Ensure(GetGameObject()); }

} // namespace engine
