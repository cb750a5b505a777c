/*
 * Lays out the three counter widgets in a bar found by path on a screen. PlaceCurrencyWidgets
 * looks up the bar and computes one offset per widget; PlaceCurrencyWidget creates each from its
 * template and positions it.
 */
#include "game/progress/CurrencyWidgetBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/RectTransform.h"

namespace game {

bool PlaceCurrencyWidgets(engine::GameObject& screen, const std::string& owner, const std::string& barPath) {
    engine::Transform* bar = screen.GetTransform().Find(barPath);
    if (!bar) {
        engine::Log::Warning(owner, ": the screen has no \"", barPath, "\" bar; no currency widgets");
        return false;
    }
    // The pills are 300 units wide: 350 apart leaves a gap between them on the narrowest canvas.
    constexpr float kSpacing = 350;
    const char* widgets[] = {"UIElementLevel", "UIElementGold", "UIElementDiamond"};
    // The offsets come out as -350, 0 and 350, so the gold widget sits in the middle. The result
    // is dropped: a missing template leaves its own slot empty and the others keep their places.
    for (int i = 0; i < 3; ++i) (void)PlaceCurrencyWidget(*bar, widgets[i], {(i - 1) * kSpacing, 0});
    return true;
}

engine::GameObject* PlaceCurrencyWidget(engine::Transform& bar, const std::string& templateName, engine::Vector2 offset) {
    engine::GameObject* widget = engine::Resources::Instantiate(templateName, &bar, false);
    if (!widget) return nullptr; // the loader has said why
    if (auto* rect = widget->GetComponent<engine::RectTransform>()) {
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetAnchoredPosition(offset);
    }
    return widget;
}

} // namespace game
