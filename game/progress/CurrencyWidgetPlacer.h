// Puts a counter widget ("UIElementGold", "UIElementDiamond", "UIElementLevel")
// into a screen's bar. Templates do not nest, so every screen that shows a
// balance adds its widgets from code through this one placer.
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace game {

// The widget centred in `bar` and moved by `offset`; null when the template is missing (logged by the loader).
engine::GameObject* PlaceCurrencyWidget(engine::Transform& bar, const std::string& templateName, engine::Vector2 offset);

} // namespace game
