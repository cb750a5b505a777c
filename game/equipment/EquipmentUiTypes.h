// Registers the equipment and synthesis screens' component types for the UI templates.
#pragma once

namespace game {

// The equipment screen, its cells, the detail screen and the two choosers.
void RegisterEquipsScreenTypes();
// The synthesis screen and its cells.
void RegisterSynthesisScreenTypes();
// Both of the above.
void RegisterEquipmentUiTypes();

} // namespace game
