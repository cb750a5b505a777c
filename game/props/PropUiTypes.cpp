/*
 * Binds the names "rawImages" and "alpha" to the animator's members; the strings must match those
 * the templates use.
 */
#include "game/props/PropUiTypes.h"

#include "engine/ui/UiTypeRegistry.h"
#include "game/props/UIAlertPropAnimator.h"

namespace game {

void RegisterPropUiTypes() {
    engine::UiTypeRegistry::Register<UIAlertPropAnimator>("UIAlertPropAnimator")
        .Field("rawImages", &UIAlertPropAnimator::rawImages)
        .Field("alpha", &UIAlertPropAnimator::alpha);
}

} // namespace game
