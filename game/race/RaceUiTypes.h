// Registers the race screens' components for UI templates: the race screen
// (`UICanvas`), the standings column (`UIRanking`) and the menu's race button (`MainUI`).
#pragma once

namespace game {

void RegisterRaceUiTypes();

} // namespace game
