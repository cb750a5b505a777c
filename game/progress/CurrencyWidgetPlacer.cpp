/*
 * Creates one counter widget from its template as a child of the given bar, pins both anchors to
 * the bar's centre so the offset is measured from there, and returns null when the template cannot
 * be instantiated.
 */
#include "game/progress/CurrencyWidgetPlacer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/RectTransform.h"

namespace game {

engine::GameObject* PlaceCurrencyWidget(engine::Transform& bar, const std::string& templateName, engine::Vector2 offset) {
    engine::GameObject* widget = engine::Resources::Instantiate(templateName, &bar, false);
    if (!widget) return nullptr;
    if (auto* rect = widget->GetComponent<engine::RectTransform>()) {
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetAnchoredPosition(offset);
    }
    return widget;
}

} // namespace game
