#include "game/equipment/EquipmentUiTypes.h"

#include "engine/ui/UiTypeRegistry.h"

namespace game {

void RegisterSynthesisScreenTypes() {
    // The synthesis screen's types are registered here.
}

} // namespace game
