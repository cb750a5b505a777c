// Registers the currency and level widgets with the UI type registry, so
// templates can place them (assets/ui/UIElementGold.json and its two siblings).
#pragma once

namespace game {

void RegisterProgressUiTypes();

} // namespace game
