/*
 * Fills a chooser entry and passes the chosen item to the callback it was given. AddEquipInfo must
 * run first, as the button uses the item and callback stored there.
 */
#include "game/equipment/UIEquipsEntityInSelect.h"

#include "game/equipment/EquipData.h"
#include "game/equipment/EquipShow.h"
#include "game/equipment/EquipsUiBits.h"

namespace game {

void UIEquipsEntityInSelect::AddEquipInfo(std::shared_ptr<Equip> item,
                                          std::function<void(std::shared_ptr<Equip>)> onChoose) {
    equip = std::move(item);
    action = std::move(onChoose);
    // A null item leaves the old pictures and texts in place, though the new callback is already
    // stored.
    if (!equip) return;
    equips_ui::SetPicture(RawImageBG, LoadEquipBackground(*equip));
    equips_ui::SetPicture(RawImageIcon, LoadEquipIcon(*equip));
    equips_ui::SetTextOf(TextNameLevel, EquipTitle(*equip));
    equips_ui::SetTextOf(TextLevel, "Lv." + std::to_string(equip->Level + 1));
    // An item already in use cannot be chosen again, so its button is hidden.
    const bool worn = EquipData::IsInUse(equip->ID);
    equips_ui::SetShown(ActiveFlag, worn);
    equips_ui::SetShownOf(ButtonChange, !worn);
}

void UIEquipsEntityInSelect::ChangeEquipButtonClick() {
    // The callback may close the list this entry belongs to: keep what it needs.
    auto call = action;
    auto item = equip;
    if (call) call(item);
}

} // namespace game
