// One entry of the item chooser: the item's picture, title and level, and a
// choose button; an equipped item shows its badge instead of the button.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/equipment/Equip.h"

namespace game {

class UIEquipsEntityInSelect : public engine::Component {
public:
    std::shared_ptr<Equip> equip;
    std::function<void(std::shared_ptr<Equip>)> action;
    engine::Handle<engine::RawImage> RawImageBG;
    engine::Handle<engine::RawImage> RawImageIcon;
    engine::Handle<engine::Text> TextNameLevel;
    engine::Handle<engine::Text> TextLevel;
    engine::Handle<engine::GameObject> ActiveFlag;
    engine::Handle<engine::Button> ButtonChange;

    void AddEquipInfo(std::shared_ptr<Equip> item, std::function<void(std::shared_ptr<Equip>)> onChoose);
    // The choose button.
    void ChangeEquipButtonClick();
};

} // namespace game
