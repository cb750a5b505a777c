#include "game/race/UIProgressMarker.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace game {

void UIProgressMarker::LateUpdate() {
    engine::UiImage* fill = Fill.Get();
    engine::RectTransform* rect = GetComponent<engine::RectTransform>();
    if (!fill || !rect) return;
    // The marker's anchors ride along the bar's width; its own offsets stay as laid out.
    const float f = fill->FillAmount();
    const engine::Vector2 min = rect->AnchorMin(), max = rect->AnchorMax();
    rect->SetAnchors({f, min.y}, {f, max.y});
}

} // namespace game
