// One cell of the synthesis screen's grid ("UIEquipsEntityInSynthesis"): an
// owned item's quality background, icon and level, with badges for equipped,
// selected (placed in a merge slot) and locked (cannot join the current merge),
// and a pulse on the items that may still be picked. An empty cell has no item.
// UIEquipsSynthesis.h holds the merge slots these cells go into.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/equipment/Equip.h"

namespace engine {
class GameObject;
}

namespace game {

class UIImageShake;

class UIEquipsEntityInSynthesis : public engine::Component {
public:
    static constexpr const char* kDifferentToast = "装备类型不一致";
    static constexpr const char* kTopQualityToast = "史诗级装备已是最高级";

    engine::Handle<engine::RawImage> RawImageIcon;
    // Its object is the filled look: hidden for an empty cell.
    engine::Handle<engine::RawImage> RawImageBackground;
    engine::Handle<engine::Text> TextLevel;
    engine::Handle<engine::GameObject> ActiveFlag; // equipped
    engine::Handle<engine::GameObject> SelectFlag; // placed in a merge slot
    engine::Handle<engine::GameObject> LockFlag;   // does not match the first slot's item
    engine::Handle<UIImageShake> UIShake;
    bool selected = false;
    bool different = false;

    // The item, or null for an empty cell. A detached copy once the inventory is
    // rewritten: the grid is rebuilt after every write this screen makes.
    const std::shared_ptr<const Equip>& equip() const { return m_equip; }

    // Null: the empty look. Otherwise the filled look with the item shown.
    void UpdateData(std::shared_ptr<const Equip> equip);
    // Icon, quality background, "LV." + (Level + 1), equipped badge, pulse off.
    void ShowUI();
    // Filled cells only: not selected, not different, badges hidden, pulse off.
    void InitState();
    // Filled cells only: locks the cell unless its item matches `first`; an
    // unselected matching cell pulses.
    void UpdateState(const Equip& first);
    // The tap: refuses empty, different and Epic cells, takes a selected cell
    // out of its slot, else places it.
    void ButtonClick();

private:
    // Switches the pulse through ChangeState only when it changes (each switch plays a sound).
    void SetPulse(bool on);

    std::shared_ptr<const Equip> m_equip;
};

} // namespace game
