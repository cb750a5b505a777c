#include "game/equipment/UIEquipsPanelFit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

void UIEquipsPanelFit::Fit() {
    auto* rect = GetComponent<engine::RectTransform>();
    engine::RectTransform* parent = rect ? rect->ParentRect() : nullptr;
    if (!parent) return;
    const engine::Vector2 size = parent->Rect().Size();
    if (!(size.x > 0 && size.y > 0)) return;
    const float scale = std::min(1.0f, size.x / kDesignWidth);
    // Only a change is written: a still screen must not be laid out again every frame.
    if (scale == m_scale && size.x == m_parentSize.x && size.y == m_parentSize.y) return;
    m_scale = scale;
    m_parentSize = size;
    GetTransform().SetLocalScale({scale, scale, 1});
    if (stretch) rect->SetSizeDelta({size.x / scale - size.x + margin.x, size.y / scale - size.y + margin.y});
}

} // namespace game
