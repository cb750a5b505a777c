/*
 * Fills the item screen from one held item and turns its two buttons into a paid upgrade or a trip
 * to a chooser screen. AddEquipInfo stores the item and where it was opened from, and UpdateData
 * derives every label and button state from those two. UpdateData also leaves its verdict in
 * canUp, which the upgrade tap reads, so it must run after each change to the item. The choosers
 * answer through callbacks that hold a handle to this screen, and those answers end in
 * CloseButtonClick or bring the hidden screen back.
 */
#include "game/equipment/UIEquipsEntityInfo.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Prefs.h"
#include "game/audio/SoundEmitter.h"
#include "game/equipment/EquipData.h"
#include "game/equipment/EquipFixedProperty.h"
#include "game/equipment/EquipShow.h"
#include "game/equipment/EquipsUiBits.h"
#include "game/equipment/ReadWriteEquipsData.h"
#include "game/equipment/UIEquips.h"
#include "game/equipment/UIEquipsSelectEntity.h"
#include "game/equipment/UIEquipsSelectSlot.h"
#include "game/progress/PlayerData.h"
#include "game/screens/DialogAlert.h"

namespace game {

namespace {

// A disabled button also wears the grey face, so it reads as off at a glance.
void InfoButtonState(const engine::Handle<engine::Button>& button, bool on, const char* onPicture) {
    engine::Button* b = button.Get();
    if (!b) return;
    b->SetInteractable(on);
    if (auto* face = b->GetComponent<engine::RawImage>())
        face->texture = engine::Resources::Load<engine::Texture>(on ? onPicture : "Dialog/ButtonGray");
}

} // namespace

// UIPoint has to be set before UpdateData runs, because the caption and state of the change button
// depend on it.
void UIEquipsEntityInfo::AddEquipInfo(std::shared_ptr<Equip> item, int uiPoint) {
    equip = std::move(item);
    UIPoint = uiPoint;
    UpdateData();
}

// Level counts from zero while the price is asked for with Level + 1, the number the player sees:
// an item stored at Level 4 is priced with 5. Without an item the price is 0.
int UIEquipsEntityInfo::UpgradePrice() const { return equip ? PlayerData::UpgradeEquipGold(equip->Level + 1) : 0; }

void UIEquipsEntityInfo::UpdateData() {
    if (!equip) return;
    const Equip& e = *equip;
    // Kept in a field so that the tap handler can refuse an upgrade the screen has not offered.
    canUp = EquipCanUpgrade(e);
    const int price = UpgradePrice();

    equips_ui::SetPicture(RawImageBG, LoadEquipBackground(e));
    equips_ui::SetPicture(RawImageIcon, LoadEquipIcon(e));
    equips_ui::SetShown(ActiveFlag, EquipData::IsInUse(e.ID));
    equips_ui::SetTextOf(TextNameLevel, EquipTitle(e));
    // An unknown quality has no limit to show: the level stands alone.
    const std::optional<int> limit = EquipLevelLimit(e);
    // Both numbers are stored from zero and shown from one: Level 4 with a limit of 9 reads
    // "5/10".
    equips_ui::SetTextOf(TextLevel, "等级：" + std::to_string(e.Level + 1) + (limit ? "/" + std::to_string(*limit + 1) : ""));

    // Points 0 to 2 are slots, so the item is already worn there and the button offers a swap. A
    // higher value means the item came from the pack, where being in use decides between the
    // disabled and the active caption.
    if (UIPoint <= 2) {
        equips_ui::SetTextOf(ButtonChangeText, "替换");
        InfoButtonState(ButtonChange, true, "Dialog/ButtonOrange");
    } else if (EquipData::IsInUse(e.ID)) {
        equips_ui::SetTextOf(ButtonChangeText, "已装备");
        InfoButtonState(ButtonChange, false, "Dialog/ButtonOrange");
    } else {
        equips_ui::SetTextOf(ButtonChangeText, "装备");
        InfoButtonState(ButtonChange, true, "Dialog/ButtonOrange");
    }

    equips_ui::SetTextOf(TextUpgradeGold, std::to_string(price));
    // The button needs both room to grow and enough gold. At the level limit the price text gives
    // way to the ButtonLevelMax object, so the two are not shown together.
    InfoButtonState(ButtonUpgrade, canUp && PlayerData::GoldCount() >= price, "Dialog/ButtonGreen");
    equips_ui::SetShown(ButtonLevelMax, !canUp);
    equips_ui::SetShownOf(TextUpgradeGold, canUp);

    const float cruise = EquipFixedProperty::GetCruiseSpeed(&e);
    const float top = EquipFixedProperty::GetMaxSpeed(&e);
    const float agility = EquipFixedProperty::GetAgility(&e);
    if (cruise > 0) equips_ui::SetTextOf(TextPropertyA, "巡航时速: +" + equips_ui::KmhText(cruise) + "公里/小时");
    // The maximum speed is an addition to the cruise speed, so the line shows their sum: values of
    // 10 and 5 give the texts for 10 and 15. A statistic that is not above zero leaves its text as
    // it was.
    if (top > 0) equips_ui::SetTextOf(TextPropertyB, "最大时速: +" + equips_ui::KmhText(cruise + top) + "公里/小时");
    if (agility > 0) equips_ui::SetTextOf(TextPropertyC, "敏捷: +" + equips_ui::WholeText(agility) + "%");
    if (e.Resistance > 0) equips_ui::SetTextOf(TextPropertyD, "耐力: +" + equips_ui::WholeText(EquipFixedProperty::GetResistance(&e)) + "%");
    std::string traits;
    if (e.Invincible) traits += EquipFixedProperty::PropertyInvincibleNames;
    if (e.Excited) traits += "\n" + std::string(EquipFixedProperty::PropertyExcitedNames);
    // Written even when no trait applies, so the text is emptied for an item without traits.
    equips_ui::SetTextOf(TextPropertyEpic, traits);
}

// Checks the conditions again instead of relying on the button state, since the gold may have
// changed after the last UpdateData. canUp is the verdict last shown, and EquipCanUpgrade repeats
// it on the current item.
void UIEquipsEntityInfo::UpgradeButtonClick() {
    if (!equip) return;
    const int price = UpgradePrice();
    if (!canUp || PlayerData::GoldCount() < price || !EquipCanUpgrade(*equip)) return;
    // The item is written first and paid for only once the file took it, so a
    // failed write costs the player nothing.
    Equip upgraded = *equip;
    // Only the local copy is raised here. Until the write succeeds the held item keeps its old
    // level, so the early return has nothing to undo.
    upgraded.Level += 1;
    if (!ReadWriteEquipsData::UpdateEquipDataWhithUpdat(upgraded)) {
        engine::Log::Warning("UIEquipsEntityInfo: item ", upgraded.ID, " could not be written; no upgrade, no charge");
        DialogAlert::AddAlertDialog(kUpgradeFailedToast);
        return;
    }
    {
        engine::PrefsTransaction payment;
        PlayerData::ChangeGoldCount(-price);
        if (!payment.Commit())
            engine::Log::Error("UIEquipsEntityInfo: the price of upgrading item ", upgraded.ID, " could not be saved");
    }
    *equip = upgraded;
    UpdateData();
    UIEquips::ActionUpdateEquipsUI.Raise();
    SoundEmitter::Haptic(engine::HapticPattern::HeavyImpact);
    SoundEmitter::PlayAudioClipSound("upgradelevel");
}

void UIEquipsEntityInfo::ChangeEquipButtonClick() {
    if (!equip) return;
    if (UIPoint > 2) {
        engine::GameObject* screen = DialogAlert::GetCustomUI(UIEquipsSelectSlot::kTemplate);
        auto* chooser = screen ? screen->GetComponent<UIEquipsSelectSlot>() : nullptr;
        if (!chooser) {
            engine::Log::Warning("UIEquipsEntityInfo: no \"", UIEquipsSelectSlot::kTemplate, "\" screen to open");
            return;
        }
        // The answer arrives on a later tap, when this screen may be gone. The handle then yields
        // null and the callback does nothing, where a captured raw pointer would dangle.
        engine::Handle<UIEquipsEntityInfo> self(this);
        chooser->ChangeEquip(equip, [self](bool success) {
            if (UIEquipsEntityInfo* info = self.Get()) info->ChangeEquip(success);
        });
        // This screen is hidden only after the chooser was found and given its callback. On the
        // failure path above it stays visible, as nothing would bring it back.
        GetGameObject().SetActive(false);
        return;
    }
    engine::GameObject* screen = DialogAlert::GetCustomUI(UIEquipsSelectEntity::kTemplate);
    auto* chooser = screen ? screen->GetComponent<UIEquipsSelectEntity>() : nullptr;
    if (!chooser) {
        engine::Log::Warning("UIEquipsEntityInfo: no \"", UIEquipsSelectEntity::kTemplate, "\" screen to open");
        return;
    }
    engine::Handle<UIEquipsEntityInfo> self(this);
    // Here the screen stays active underneath, and the callback runs only after a choice. Closing
    // the list without choosing therefore needs no answer.
    chooser->ShowEquip(UIPoint, [self] {
        if (UIEquipsEntityInfo* info = self.Get()) info->CloseButtonClick();
    });
}

void UIEquipsEntityInfo::ChangeEquip(bool success) {
    if (success) CloseButtonClick();
    else GetGameObject().SetActive(true);
}

void UIEquipsEntityInfo::CloseButtonClick() {
    SoundEmitter::PlayAudioClipSound("button");
    engine::Destroy(&GetGameObject());
}

} // namespace game
