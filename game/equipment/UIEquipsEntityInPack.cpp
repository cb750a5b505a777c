/*
 * Shows one item, or an empty look, and turns a tap into the right screen. UpdateData stores the
 * item and the cell's place, then lets ShowUI draw it or clears the leftovers itself. UIPoint
 * decides the rest: values up to 2 are slots, which hint at upgrades and open the chooser when
 * empty, while higher ones are pack cells.
 */
#include "game/equipment/UIEquipsEntityInPack.h"

#include "engine/core/Log.h"
#include "game/audio/SoundEmitter.h"
#include "game/equipment/EquipData.h"
#include "game/equipment/EquipShow.h"
#include "game/equipment/EquipsUiBits.h"
#include "game/equipment/UIEquipsEntityInfo.h"
#include "game/equipment/UIEquipsSelectEntity.h"
#include "game/progress/PlayerData.h"
#include "game/screens/DialogAlert.h"

namespace game {

// Cells are reused, so a null item must also clear the flags and level text left by the previous
// one; ShowUI does not run for it.
void UIEquipsEntityInPack::UpdateData(std::shared_ptr<Equip> item, int uiPoint) {
    UIPoint = uiPoint;
    equip = std::move(item);
    if (engine::RawImage* bg = RawImageBackground.Get()) bg->GetGameObject().SetActive(equip != nullptr);
    equips_ui::SetShown(EmptyLook, equip == nullptr);
    if (equip) {
        ShowUI();
        return;
    }
    equips_ui::SetShown(UpgradeFlag, false);
    equips_ui::SetShown(ActiveFlag, false);
    if (engine::Text* level = TextLevel.Get()) level->SetText("");
}

void UIEquipsEntityInPack::ShowUI() {
    if (!equip) return;
    if (engine::RawImage* icon = RawImageIcon.Get()) icon->texture = LoadEquipIcon(*equip);
    if (engine::RawImage* bg = RawImageBackground.Get()) bg->texture = LoadEquipBackground(*equip);
    // Levels are stored from 0 and shown from 1, so a stored 0 reads "LV.1".
    if (engine::Text* level = TextLevel.Get()) level->SetText("LV." + std::to_string(equip->Level + 1));
    if (UIPoint > 2) {
        equips_ui::SetShown(UpgradeFlag, false);
        equips_ui::SetShown(ActiveFlag, EquipData::IsInUse(equip->ID));
    } else {
        equips_ui::SetShown(ActiveFlag, false);
        // Gold equal to the price is enough. The flag needs both the gold and an item that can
        // still be upgraded.
        const bool affordable = PlayerData::GoldCount() >= PlayerData::UpgradeEquipGold(equip->Level + 1);
        equips_ui::SetShown(UpgradeFlag, EquipCanUpgrade(*equip) && affordable);
    }
}

// The current item and UIPoint are handed to the opened screen, so it knows which slot the tap
// came from. A screen that cannot be opened is logged and nothing else changes.
void UIEquipsEntityInPack::ShowInfo() {
    if (equip) {
        SoundEmitter::PlayAudioClipSound("button");
        engine::GameObject* screen = DialogAlert::GetCustomUI(UIEquipsEntityInfo::kTemplate);
        auto* info = screen ? screen->GetComponent<UIEquipsEntityInfo>() : nullptr;
        if (info) info->AddEquipInfo(equip, UIPoint);
        else engine::Log::Warning("UIEquipsEntityInPack: no \"", UIEquipsEntityInfo::kTemplate, "\" screen to open");
        return;
    }
    if (UIPoint > 2) return; // an empty pack cell
    SoundEmitter::PlayAudioClipSound("button");
    engine::GameObject* screen = DialogAlert::GetCustomUI(UIEquipsSelectEntity::kTemplate);
    auto* chooser = screen ? screen->GetComponent<UIEquipsSelectEntity>() : nullptr;
    if (chooser) chooser->ShowEquip(UIPoint, nullptr);
    else engine::Log::Warning("UIEquipsEntityInPack: no \"", UIEquipsSelectEntity::kTemplate, "\" screen to open");
}

} // namespace game
