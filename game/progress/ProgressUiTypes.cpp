#include "game/progress/ProgressUiTypes.h"

#include "engine/ui/UiTypeRegistry.h"
#include "game/progress/UIElementDiamond.h"
#include "game/progress/UIElementGold.h"
#include "game/progress/UIElementLevel.h"

namespace game {

void RegisterProgressUiTypes() {
    using engine::UiTypeRegistry;

    UiTypeRegistry::Register<UIElementGold>("UIElementGold")
        .Field("TextGold", &UIElementGold::TextGold)
        .Operation("AddRewardAdvertising", &UIElementGold::AddRewardAdvertising)
        .Operation("UpdateText", &UIElementGold::UpdateText);
    UiTypeRegistry::Register<UIElementDiamond>("UIElementDiamond")
        .Field("TextDiamond", &UIElementDiamond::TextDiamond)
        .Operation("AddRewardAdvertising", &UIElementDiamond::AddRewardAdvertising)
        .Operation("UpdateText", &UIElementDiamond::UpdateText);
    UiTypeRegistry::Register<UIElementLevel>("UIElementLevel")
        .Field("TextLevel", &UIElementLevel::TextLevel)
        .Operation("UpdateText", &UIElementLevel::UpdateText);
}

} // namespace game
