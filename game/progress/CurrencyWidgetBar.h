// Puts the level, gold and diamond pills side by side in a screen's top bar.
// Templates do not nest, so every screen that shows the counters (the menu, the
// store) places the three widget templates from code through this one helper.
#pragma once

#include <string>

namespace engine {
class GameObject;
}

namespace game {

inline constexpr const char* kCurrencyBarName = "UIPlayerData";

// Instantiates "UIElementLevel", "UIElementGold" and "UIElementDiamond" under the
// node at `barPath` of `screen`, centred in a row. False (logged with `owner`)
// when the screen has no such node; a missing widget template is skipped.
bool PlaceCurrencyWidgets(engine::GameObject& screen, const std::string& owner,
                          const std::string& barPath = kCurrencyBarName);

} // namespace game
