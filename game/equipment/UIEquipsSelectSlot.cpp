/*
 * Offers the slots that fit one item, equips it in the tapped slot and passes a yes or no to the
 * opener. ChangeEquip must come first, since it stores both the item and the callback that the two
 * click handlers use. Both handlers end by answering and destroying the screen.
 */
#include "game/equipment/UIEquipsSelectSlot.h"

#include "engine/core/GameObject.h"
#include "game/audio/SoundEmitter.h"
#include "game/equipment/EquipShow.h"
#include "game/equipment/EquipsUiBits.h"
#include "game/equipment/UIEquips.h"

namespace game {

void UIEquipsSelectSlot::ChangeEquip(std::shared_ptr<Equip> item, std::function<void(bool)> onAnswer) {
    equip = std::move(item);
    action = std::move(onAnswer);
    if (!equip) return;
    // An unknown kind fits no slot: every button hides and only closing is left.
    const std::optional<EquipType> type = ParseEquipType(equip->m_EquipType);
    // Comparing an empty optional with a value gives false, so an unknown type makes both flags
    // false without a separate check.
    const bool wheel = type == EquipType::MotorcycleWheel, body = type == EquipType::MotorcycleBody;
    equips_ui::SetShownOf(ButtonBackWheel, wheel);
    equips_ui::SetShownOf(ButtonFrontWheel, wheel);
    equips_ui::SetShownOf(ButtonBodyWheel, body);
    equips_ui::SetPicture(RawImageBG, LoadEquipBackground(*equip));
    equips_ui::SetPicture(RawImageIcon, LoadEquipIcon(*equip));
    equips_ui::SetTextOf(TextNameLevel, EquipTitle(*equip));
}

void UIEquipsSelectSlot::Answer(bool success) {
    if (!action) return;
    // The member is cleared before the call, so a callback that leads back here finds no action
    // and the answer is not repeated.
    auto call = std::move(action);
    action = nullptr;
    call(success);
}

void UIEquipsSelectSlot::PointButtonClick(int point) {
    // The object can still receive a tap after its destruction was requested, and this stops a
    // second tap from equipping again. Equipping comes before the answer because the opener may
    // close on hearing true.
    if (GetGameObject().DestroyRequested()) return;
    if (equip) UIEquips::SetEquipInuse(point, *equip);
    Answer(true);
    SoundEmitter::PlayAudioClipSound("button");
    engine::Destroy(&GetGameObject());
}

void UIEquipsSelectSlot::CloseButtonClick() {
    // The same guard keeps a late close tap from playing the sound and requesting destruction
    // again.
    if (GetGameObject().DestroyRequested()) return;
    Answer(false);
    SoundEmitter::PlayAudioClipSound("button");
    engine::Destroy(&GetGameObject());
}

} // namespace game
