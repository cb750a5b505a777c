#include "game/equipment/UIEquipsEntityInSelect.h"

#include "game/equipment/EquipData.h"
#include "game/equipment/EquipShow.h"
#include "game/equipment/EquipsUiBits.h"

namespace game {

using namespace equips_ui;

void UIEquipsEntityInSelect::AddEquipInfo(std::shared_ptr<Equip> item,
                                          std::function<void(std::shared_ptr<Equip>)> onChoose) {
    equip = std::move(item);
    action = std::move(onChoose);
    if (!equip) return;
    SetPicture(RawImageBG, LoadEquipBackground(*equip));
    SetPicture(RawImageIcon, LoadEquipIcon(*equip));
    SetTextOf(TextNameLevel, EquipTitle(*equip));
    SetTextOf(TextLevel, "Lv." + std::to_string(equip->Level + 1));
    const bool worn = EquipData::IsInUse(equip->ID);
    SetShown(ActiveFlag, worn);
    SetShownOf(ButtonChange, !worn);
}

void UIEquipsEntityInSelect::ChangeEquipButtonClick() {
    // The callback may close the list this entry belongs to: keep what it needs.
    auto call = action;
    auto item = equip;
    if (call) call(item);
}

} // namespace game
