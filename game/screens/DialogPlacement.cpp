/*
 * Resets position, size offset and scale but leaves the anchors alone: a stretched template fills
 * its parent, while one anchored to a point gets zero size.
 */
#include "game/screens/DialogPlacement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

void ApplyDialogPlacement(engine::RectTransform& rect) {
    rect.SetAnchoredPosition({0, 0});
    rect.SetSizeDelta({0, 0});
    rect.GetTransform().SetLocalScale({1, 1, 1});
}

void ApplyDialogPlacement(engine::Component& dialog) {
    if (auto* rect = dialog.GetGameObject().GetComponent<engine::RectTransform>()) ApplyDialogPlacement(*rect);
}

} // namespace game
