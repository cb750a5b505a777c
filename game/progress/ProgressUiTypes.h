// Registers the currency and level widgets and the store screen with the UI
// type registry (assets/ui/UIElementGold.json and its two siblings, UIStore.json).
#pragma once

namespace game {

void RegisterProgressUiTypes();

} // namespace game
