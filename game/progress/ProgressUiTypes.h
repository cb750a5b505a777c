// Registers the currency and level widgets, the store, the daily sign-in screen
// and its menu badge with the UI type registry, so templates can place them
// (assets/ui/UIElementGold.json and its two siblings, UIStore.json, UIDaySign.json).
#pragma once

namespace game {

void RegisterProgressUiTypes();

} // namespace game
