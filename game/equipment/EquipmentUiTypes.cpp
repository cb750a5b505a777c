/*
 * Registers both groups of screen types in one call, equipment first.
 */
#include "game/equipment/EquipmentUiTypes.h"

namespace game {

void RegisterEquipmentUiTypes() {
    RegisterEquipsScreenTypes();
    RegisterSynthesisScreenTypes();
}

} // namespace game
