// Puts the level, gold and diamond pills side by side in a screen's top bar.
// Templates do not nest, so every screen that shows the counters (the menu, the
// store) places the three widget templates from code through this one helper.
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace game {

inline constexpr const char* kCurrencyBarName = "UIPlayerData";

// Instantiates "UIElementLevel", "UIElementGold" and "UIElementDiamond" under the
// node at `barPath` of `screen`, centred in a row. False (logged with `owner`)
// when the screen has no such node; a missing widget template is skipped.
bool PlaceCurrencyWidgets(engine::GameObject& screen, const std::string& owner,
                          const std::string& barPath = kCurrencyBarName);
// One widget template centred in `bar` and moved by `offset`; null when the
// template is missing (logged by the loader).
engine::GameObject* PlaceCurrencyWidget(engine::Transform& bar, const std::string& templateName, engine::Vector2 offset);

} // namespace game
