/*
 * Drives a cell in the synthesis list and its selected, locked and pulsing looks. UpdateData sets
 * the item, InitState clears the marks, and UpdateState compares the item with the first one
 * picked. ButtonClick then adds the cell to the merge or takes it out through UIEquipsSynthesis,
 * keeping its own flags in step.
 */
#include "game/equipment/UIEquipsEntityInSynthesis.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/audio/SoundEmitter.h"
#include "game/equipment/EquipData.h"
#include "game/equipment/EquipShow.h"
#include "game/equipment/UIEquipsSynthesis.h"
#include "game/screens/DialogAlert.h"
#include "game/screens/UIImageShake.h"

namespace game {

namespace synthesis_cell {

void Show(const engine::Handle<engine::GameObject>& node, bool shown) {
    if (engine::GameObject* o = node.Get()) o->SetActive(shown);
}

void Refuse(const char* toast) {
    DialogAlert::AddAlertDialog(toast);
    SoundEmitter::Haptic(engine::HapticPattern::HeavyImpact);
}

} // namespace synthesis_cell

// The selected and different marks are not reset here; InitState does that.
void UIEquipsEntityInSynthesis::UpdateData(std::shared_ptr<const Equip> equip) {
    m_equip = std::move(equip);
    if (engine::RawImage* back = RawImageBackground.Get()) back->GetGameObject().SetActive(m_equip != nullptr);
    if (m_equip) ShowUI();
}

void UIEquipsEntityInSynthesis::ShowUI() {
    if (!m_equip) return;
    if (engine::RawImage* icon = RawImageIcon.Get()) icon->texture = LoadEquipIcon(*m_equip);
    if (engine::RawImage* back = RawImageBackground.Get()) back->texture = LoadEquipBackground(*m_equip);
    if (engine::Text* level = TextLevel.Get()) level->SetText("LV." + std::to_string(m_equip->Level + 1));
    synthesis_cell::Show(ActiveFlag, EquipData::IsInUse(m_equip->ID));
    SetPulse(false);
}

void UIEquipsEntityInSynthesis::InitState() {
    if (!m_equip) return;
    selected = false;
    different = false;
    synthesis_cell::Show(SelectFlag, false);
    synthesis_cell::Show(LockFlag, false);
    SetPulse(false);
}

// A cell pulses when it matches the first item and is not yet selected, which points out what can
// still be added.
void UIEquipsEntityInSynthesis::UpdateState(const Equip& first) {
    if (!m_equip) return;
    different = !UIEquipsSynthesis::IsUniformType(*m_equip, first);
    synthesis_cell::Show(LockFlag, different);
    SetPulse(!selected && !different);
}

void UIEquipsEntityInSynthesis::ButtonClick() {
    if (!m_equip) return;
    // An unknown quality matches nothing, so it can never start or join a merge.
    const std::optional<EquipLevelType> quality = ParseEquipLevelType(m_equip->m_EquipLevelType);
    // Refusals come before the selection code, so a locked or top quality cell never reaches the
    // merge slots.
    if (different || !quality) {
        synthesis_cell::Refuse(kDifferentToast);
        return;
    }
    if (*quality == EquipLevelType::Epic) {
        synthesis_cell::Refuse(kTopQualityToast);
        return;
    }
    if (selected) {
        UIEquipsSynthesis::CancelOneEquip(this);
        selected = false;
        synthesis_cell::Show(SelectFlag, false);
        // Taken out of slot 1 or 2, it may be picked again: point it out as its peers are.
        if (UIEquipsSynthesis::SlotCell(0)) SetPulse(!different);
        return;
    }
    // A refused add leaves the cell unselected. The pulse is stopped last, after the mark is set,
    // because UpdateState pulses matching cells that are not marked.
    if (!UIEquipsSynthesis::AddOneEquipEntity(this)) return;
    synthesis_cell::Show(SelectFlag, true);
    selected = true;
    SetPulse(false);
}

void UIEquipsEntityInSynthesis::SetPulse(bool on) {
    UIImageShake* shake = UIShake.Get();
    // Asking for the state it already has does nothing, so repeated updates do not restart a
    // running pulse.
    if (!shake || shake->anim == on) return;
    shake->ChangeState(on);
    // At rest the moment it stops, not wherever the last beat left it.
    if (!on) shake->GetTransform().SetLocalScale({1, 1, 1});
}

} // namespace game
