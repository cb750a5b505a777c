// One cell of the equipment screen: a slot cell (UIPoint 0 back wheel, 1 body,
// 2 front wheel) or a pack cell (UIPoint 3). Shows the item's icon on its
// quality background and its level; a tap opens the item's detail screen, or
// the item chooser for an empty slot.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/equipment/Equip.h"

namespace game {

class UIEquipsEntityInPack : public engine::Component {
public:
    static constexpr int kPackPoint = 3;

    // A detached copy of the item shown, or null for an empty cell.
    std::shared_ptr<Equip> equip;
    int UIPoint = kPackPoint;
    engine::Handle<engine::RawImage> RawImageIcon;
    // Its object is the cell's filled look: shown with an item, hidden without.
    engine::Handle<engine::RawImage> RawImageBackground;
    engine::Handle<engine::Text> TextLevel;
    engine::Handle<engine::GameObject> UpgradeFlag;
    engine::Handle<engine::GameObject> ActiveFlag;
    // Shown for an empty cell (optional): the slot's empty picture or a blank tile.
    engine::Handle<engine::GameObject> EmptyLook;

    void UpdateData(std::shared_ptr<Equip> item, int uiPoint);
    void ShowUI();
    // The cell's tap.
    void ShowInfo();
};

} // namespace game
