/*
 * Builds a list of the owned items that suit one slot and equips the one that is picked. ShowEquip
 * can be called again: it drops the old entries, creates one per matching record and hands them to
 * the scroll component for placement. Each entry reports its pick through a callback to
 * ChangeEquipButtonClick, which equips, notifies the opener and destroys the screen.
 */
#include "game/equipment/UIEquipsSelectEntity.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/audio/SoundEmitter.h"
#include "game/equipment/EquipShow.h"
#include "game/equipment/ReadWriteEquipsData.h"
#include "game/equipment/UIEquips.h"
#include "game/equipment/UIEquipsEntityInSelect.h"
#include "game/toolkit/BScroll.h"

namespace game {

void UIEquipsSelectEntity::ShowEquip(int uiPoint, std::function<void()> onChosen) {
    UIPoint = uiPoint;
    action = std::move(onChosen);
    for (auto& entry : m_entries)
        if (engine::GameObject* o = entry.Get()) engine::Destroy(o);
    m_entries.clear();
    ReportEquipProblems();

    engine::RectTransform* content = RectTransformParent.Get();
    if (!content) {
        engine::Log::Warning("UIEquipsSelectEntity: no list content (RectTransformParent); nothing listed");
        SoundEmitter::PlayAudioClipSound("button");
        return;
    }
    // Slot 1 takes a body and every other value takes a wheel. A record whose type cannot be
    // parsed gives an empty optional, which equals neither, so it is not listed.
    const EquipType wanted = UIPoint == 1 ? EquipType::MotorcycleBody : EquipType::MotorcycleWheel;
    engine::Handle<UIEquipsSelectEntity> self(this);
    std::vector<engine::Transform*> items;
    for (const std::shared_ptr<Equip>& record : ReadWriteEquipsData::GetEquipsDataCopy()) {
        if (!record || ParseEquipType(record->m_EquipType) != wanted) continue;
        engine::GameObject* entry = engine::Resources::Instantiate(kEntryTemplate, &content->GetTransform(), false);
        if (!entry) break; // the loader has said why
        auto* view = entry->GetComponent<UIEquipsEntityInSelect>();
        if (view)
            view->AddEquipInfo(std::make_shared<Equip>(*record), [self](std::shared_ptr<Equip> chosen) {
                if (UIEquipsSelectEntity* chooser = self.Get()) chooser->ChangeEquipButtonClick(std::move(chosen));
            });
        // Recorded even when the entry has no view component, so it still takes a row and the next
        // ShowEquip destroys it.
        m_entries.emplace_back(entry);
        items.push_back(&entry->GetTransform());
    }
    const engine::Vector2 size = content->SizeDelta();
    // The height follows the number of rows: three entries give 205 * 3 + 30 = 645. The width is
    // kept.
    content->SetSizeDelta({size.x, kEntryHeight * static_cast<float>(items.size()) + kListMargin});
    if (auto* scroll = content->GetComponent<BScroll>()) {
        // Entries one to a row, centred, 205 apart with the list's margin on top.
        engine::Transform* mask = content->GetTransform().Parent();
        auto* maskRect = mask ? mask->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
        const float maskWidth = maskRect ? maskRect->Rect().width : scroll->itemSize.x;
        scroll->colCount = 1;
        // The gap is what remains of the 205 pitch below an item, so an item 190 high would get
        // 15. The column gap is half the spare width, and without a mask it becomes 0.
        scroll->rowSpace = kEntryHeight - scroll->itemSize.y;
        scroll->colSpace = (maskWidth - scroll->itemSize.x) / 2;
        scroll->SetPos(items, {1, 1, 1});
        scroll->LocateToPoxY(0);
    }
    SoundEmitter::PlayAudioClipSound("button");
}

// The item is equipped before the callback runs, so the opener reacts to the finished change. A
// null item equips nothing, but the callback and the closing still happen.
void UIEquipsSelectEntity::ChangeEquipButtonClick(std::shared_ptr<Equip> equip) {
    if (equip) UIEquips::SetEquipInuse(UIPoint, *equip);
    if (action) {
        // Moved out and cleared before the call, so it cannot run twice or be replaced while it is
        // executing.
        auto call = std::move(action);
        action = nullptr;
        call();
    }
    engine::Destroy(&GetGameObject());
    SoundEmitter::PlayAudioClipSound("button");
}

// Leaves action uncalled, so the opener is not told of a choice and stays open.
void UIEquipsSelectEntity::CloseButtonClick() { engine::Destroy(&GetGameObject()); }

} // namespace game
