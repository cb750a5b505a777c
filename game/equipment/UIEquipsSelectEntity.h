// The item chooser ("UIEquipsSelectEntity"): every owned item of the kind a
// slot takes, in inventory order (equipped ones too, shown as worn), in a
// vertically scrolling list. Choosing one equips it in the slot and closes.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/equipment/Equip.h"
#include "game/screens/DialogPlacement.h"

namespace game {

class UIEquipsSelectEntity : public engine::Component {
public:
    static constexpr const char* kTemplate = "UIEquipsSelectEntity";
    static constexpr const char* kEntryTemplate = "UIEquipsEntityInSelect";
    static constexpr float kEntryHeight = 205;
    static constexpr float kListMargin = 30;

    int UIPoint = 0;
    engine::Handle<engine::RectTransform> RectTransformParent;
    // Called after a choice, before this screen closes (the detail screen closes on it).
    std::function<void()> action;

    void ShowEquip(int uiPoint, std::function<void()> onChosen);
    void ChangeEquipButtonClick(std::shared_ptr<Equip> equip);
    void CloseButtonClick();

    // The entries made by the last ShowEquip.
    const std::vector<engine::Handle<engine::GameObject>>& Entries() const { return m_entries; }

protected:
    void OnEnable() override { m_placement.OnShown(*this); }

private:
    FirstShowPlacement m_placement;
    std::vector<engine::Handle<engine::GameObject>> m_entries;
};

} // namespace game
