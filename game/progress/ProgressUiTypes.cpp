/*
 * Binds string names to the C++ classes, fields and methods of the progress screens in the UI type
 * registry. One call makes one chain per type: Register names the type, Field exposes a member to
 * be filled in, and Operation exposes a method to be called by name.
 */
#include "game/progress/ProgressUiTypes.h"

#include "engine/ui/UiTypeRegistry.h"
#include "game/progress/UIDaySign.h"
#include "game/progress/UIDaySignBadge.h"
#include "game/progress/UIElementDiamond.h"
#include "game/progress/UIElementGold.h"
#include "game/progress/UIElementLevel.h"
#include "game/progress/UIStore.h"

namespace game {

// Must run before a template that uses these types is loaded. The strings are separate from the
// C++ identifiers, so a rename on the C++ side leaves the templates working, while a changed
// string has to be changed in them too.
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
    // Unlike gold and diamonds, the level has no AddRewardAdvertising operation.
    UiTypeRegistry::Register<UIElementLevel>("UIElementLevel")
        .Field("TextLevel", &UIElementLevel::TextLevel)
        .Operation("UpdateText", &UIElementLevel::UpdateText);
    UiTypeRegistry::Register<UIStore>("UIStore")
        .Field("textGoldCountA", &UIStore::textGoldCountA)
        .Field("textGoldCountB", &UIStore::textGoldCountB)
        .Field("textGoldCountC", &UIStore::textGoldCountC)
        .Operation("BuyGold", &UIStore::BuyGold)
        .Operation("AddOneEquip", &UIStore::AddOneEquip)
        .Operation("AdRewardEquipOver", &UIStore::AdRewardEquipOver)
        .Operation("CloseUI", &UIStore::CloseUI);
    // UpdateData is exposed here and is also what the screen runs itself when it is enabled or the
    // sign-in state changes.
    UiTypeRegistry::Register<UIDaySign>("UIDaySign")
        .Field("StepOverlays", &UIDaySign::StepOverlays)
        .Field("RewardButtonUI", &UIDaySign::RewardButtonUI)
        .Field("RewardEquipUI", &UIDaySign::RewardEquipUI)
        .Field("TextRewards", &UIDaySign::TextRewards)
        .Field("TextToday", &UIDaySign::TextToday)
        .Field("TextStatus", &UIDaySign::TextStatus)
        .Operation("GetTodayReward", &UIDaySign::GetTodayReward)
        .Operation("CloseUI", &UIDaySign::CloseUI)
        .Operation("UpdateData", &UIDaySign::UpdateData);
    UiTypeRegistry::Register<UIDaySignBadge>("UIDaySignBadge")
        .Field("Dot", &UIDaySignBadge::Dot)
        .Operation("Refresh", &UIDaySignBadge::Refresh);
}

} // namespace game
