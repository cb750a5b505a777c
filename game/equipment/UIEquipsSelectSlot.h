// The slot chooser ("UIEquipsSelectSlot"), opened from a pack item's detail
// screen: the slot buttons that fit the item (both wheel slots for a wheel,
// the body slot for a body). A slot equips the item and reports true once;
// the close button reports false, so the detail screen comes back.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/equipment/Equip.h"
#include "game/screens/DialogPlacement.h"

namespace game {

class UIEquipsSelectSlot : public engine::Component {
public:
    static constexpr const char* kTemplate = "UIEquipsSelectSlot";

    std::shared_ptr<Equip> equip;
    std::function<void(bool)> action;
    engine::Handle<engine::Button> ButtonBackWheel;
    engine::Handle<engine::Button> ButtonBodyWheel;
    engine::Handle<engine::Button> ButtonFrontWheel;
    // The item being placed (optional).
    engine::Handle<engine::RawImage> RawImageBG;
    engine::Handle<engine::RawImage> RawImageIcon;
    engine::Handle<engine::Text> TextNameLevel;

    void ChangeEquip(std::shared_ptr<Equip> item, std::function<void(bool)> onAnswer);
    // Bound to the slot buttons with 0, 1 and 2.
    void PointButtonClick(int point);
    void CloseButtonClick();

protected:
    void OnEnable() override { m_placement.OnShown(*this); }

private:
    // Hands the answer over once: later calls find it gone.
    void Answer(bool success);

    FirstShowPlacement m_placement;
};

} // namespace game
