#include "game/equipment/EquipmentUiTypes.h"

#include "engine/ui/UiTypeRegistry.h"

namespace game {

void RegisterEquipsScreenTypes() {
    // The equipment screen's types are registered here.
}

} // namespace game
