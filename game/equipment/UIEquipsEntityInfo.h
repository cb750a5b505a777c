// The item detail screen ("UIEquipsEntityInfo"): the item's picture, title,
// level and statistics, the gold upgrade, and the change button that leads to
// a chooser: "替换" from a slot (pick another item for it), "装备" from the pack
// (pick a slot for this item), "已装备" (disabled) for a pack item already worn.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/equipment/Equip.h"
#include "game/screens/DialogPlacement.h"

namespace game {

class UIEquipsEntityInfo : public engine::Component {
public:
    static constexpr const char* kTemplate = "UIEquipsEntityInfo";
    static constexpr const char* kUpgradeFailedToast = "升级失败，请稍后再试";

    // A detached copy; the upgrade writes it back by ID.
    std::shared_ptr<Equip> equip;
    int UIPoint = 3;
    bool canUp = false;
    engine::Handle<engine::RawImage> RawImageBG;
    engine::Handle<engine::RawImage> RawImageIcon;
    engine::Handle<engine::GameObject> ActiveFlag;
    engine::Handle<engine::Text> TextNameLevel;
    engine::Handle<engine::Text> TextLevel;
    engine::Handle<engine::Button> ButtonChange;
    engine::Handle<engine::Text> ButtonChangeText;
    engine::Handle<engine::Button> ButtonUpgrade;
    engine::Handle<engine::Text> TextUpgradeGold;
    engine::Handle<engine::GameObject> ButtonLevelMax;
    engine::Handle<engine::Text> TextPropertyA;
    engine::Handle<engine::Text> TextPropertyB;
    engine::Handle<engine::Text> TextPropertyC;
    engine::Handle<engine::Text> TextPropertyD;
    engine::Handle<engine::Text> TextPropertyEpic;

    void AddEquipInfo(std::shared_ptr<Equip> item, int uiPoint);
    void UpdateData();
    void UpgradeButtonClick();
    void ChangeEquipButtonClick();
    // The slot chooser's answer: true closes this screen, false shows it again.
    void ChangeEquip(bool success);
    void CloseButtonClick();

protected:
    void OnEnable() override { m_placement.OnShown(*this); }

private:
    // The price of the next level, as last shown.
    int UpgradePrice() const;

    FirstShowPlacement m_placement;
};

} // namespace game
