/*
 * Combines group settings by walking from an object up its parents. Disabled groups are skipped
 * entirely, including their ignoreParentGroups flag.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

float CanvasGroup::AlphaAt(const GameObject& object) {
    float alpha = 1;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        const CanvasGroup* g = t->GetGameObject().GetComponent<CanvasGroup>();
        if (!g || !g->IsActiveAndEnabled()) continue;
        // Each factor is clamped before multiplying: nested groups at 0.5 and 2 give 0.5, not 1.
        alpha *= mathf::Clamp01(g->alpha);
        if (g->ignoreParentGroups) break;
    }
    return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        const CanvasGroup* g = t->GetGameObject().GetComponent<CanvasGroup>();
        if (!g || !g->IsActiveAndEnabled()) continue;
        if (!g->interactable) return false;
        // Tested after the group's own setting, so a group that ignores its parents still counts
        // itself.
        if (g->ignoreParentGroups) break;
    }
    return true;
}

} // namespace engine
