/*
 * Ties the text names of the equipment screens' component types, fields and operations to the C++
 * classes and members behind them. One function makes a separate registration for each type, and
 * each registration is a chain of calls that hands over a name together with a pointer to the
 * member. The chains share nothing with one another, so a name used in several types is bound anew
 * in each. No screen object is created or read here; only names and member pointers are passed on.
 */
#include "game/equipment/EquipmentUiTypes.h"

#include "engine/ui/UiTypeRegistry.h"
#include "game/equipment/UIEquips.h"
#include "game/equipment/UIEquipsEntityInPack.h"
#include "game/equipment/UIEquipsEntityInSelect.h"
#include "game/equipment/UIEquipsEntityInfo.h"
#include "game/equipment/UIEquipsPanelFit.h"
#include "game/equipment/UIEquipsSelectEntity.h"
#include "game/equipment/UIEquipsSelectSlot.h"

namespace game {

// The compiler checks the member pointers but not the strings. Renaming a member breaks the build
// here, while a mistyped string still compiles and registers the wrong name. Each string repeats
// its member's spelling exactly, and each type name repeats its class, so keep the two in step
// when either changes.
void RegisterEquipsScreenTypes() {
    using engine::UiTypeRegistry;
    // The three cell fields and the three RawImage fields each cover back, body and front. The
    // prefix of m_Scrollbar is part of its registered name. This screen closes through CloseUI,
    // not CloseButtonClick as the detail screen and choosers do.
    UiTypeRegistry::Register<UIEquips>("UIEquips")
        .Field("UIEquipsEntityInPack_Back", &UIEquips::UIEquipsEntityInPack_Back)
        .Field("UIEquipsEntityInPack_Body", &UIEquips::UIEquipsEntityInPack_Body)
        .Field("UIEquipsEntityInPack_Front", &UIEquips::UIEquipsEntityInPack_Front)
        .Field("RawImageWheelBack", &UIEquips::RawImageWheelBack)
        .Field("RawImageBody", &UIEquips::RawImageBody)
        .Field("RawImageWheelFront", &UIEquips::RawImageWheelFront)
        .Field("TextEquipsTitleName", &UIEquips::TextEquipsTitleName)
        .Field("TextPropertyA", &UIEquips::TextPropertyA)
        .Field("TextPropertyB", &UIEquips::TextPropertyB)
        .Field("TextPropertyC", &UIEquips::TextPropertyC)
        .Field("TextPropertyD", &UIEquips::TextPropertyD)
        .Field("TextPropertyEpic", &UIEquips::TextPropertyEpic)
        .Field("RectTransformContent", &UIEquips::RectTransformContent)
        .Field("m_Scrollbar", &UIEquips::m_Scrollbar)
        .Field("GoldWidgetSlot", &UIEquips::GoldWidgetSlot)
        .Operation("CloseUI", &UIEquips::CloseUI)
        .Operation("OpenUIEquipsSynthesis", &UIEquips::OpenUIEquipsSynthesis)
        .Operation("ClearUpEquipPack", &UIEquips::ClearUpEquipPack);
    // Holds two fields and no operation, so nothing on it can be called by name.
    UiTypeRegistry::Register<UIEquipsPanelFit>("UIEquipsPanelFit")
        .Field("stretch", &UIEquipsPanelFit::stretch)
        .Field("margin", &UIEquipsPanelFit::margin);
    // The background is registered as RawImageBackground here, but as RawImageBG in the other item
    // views, so the names are not interchangeable between them.
    UiTypeRegistry::Register<UIEquipsEntityInPack>("UIEquipsEntityInPack")
        .Field("UIPoint", &UIEquipsEntityInPack::UIPoint)
        .Field("RawImageIcon", &UIEquipsEntityInPack::RawImageIcon)
        .Field("RawImageBackground", &UIEquipsEntityInPack::RawImageBackground)
        .Field("TextLevel", &UIEquipsEntityInPack::TextLevel)
        .Field("UpgradeFlag", &UIEquipsEntityInPack::UpgradeFlag)
        .Field("ActiveFlag", &UIEquipsEntityInPack::ActiveFlag)
        .Field("EmptyLook", &UIEquipsEntityInPack::EmptyLook)
        .Operation("ShowInfo", &UIEquipsEntityInPack::ShowInfo);
    // The five TextProperty names also occur in UIEquips. They are listed again because a member
    // pointer belongs to its own class, so a property line added to both screens needs an entry in
    // both chains.
    UiTypeRegistry::Register<UIEquipsEntityInfo>("UIEquipsEntityInfo")
        .Field("RawImageBG", &UIEquipsEntityInfo::RawImageBG)
        .Field("RawImageIcon", &UIEquipsEntityInfo::RawImageIcon)
        .Field("ActiveFlag", &UIEquipsEntityInfo::ActiveFlag)
        .Field("TextNameLevel", &UIEquipsEntityInfo::TextNameLevel)
        .Field("TextLevel", &UIEquipsEntityInfo::TextLevel)
        .Field("ButtonChange", &UIEquipsEntityInfo::ButtonChange)
        .Field("ButtonChangeText", &UIEquipsEntityInfo::ButtonChangeText)
        .Field("ButtonUpgrade", &UIEquipsEntityInfo::ButtonUpgrade)
        .Field("TextUpgradeGold", &UIEquipsEntityInfo::TextUpgradeGold)
        .Field("ButtonLevelMax", &UIEquipsEntityInfo::ButtonLevelMax)
        .Field("TextPropertyA", &UIEquipsEntityInfo::TextPropertyA)
        .Field("TextPropertyB", &UIEquipsEntityInfo::TextPropertyB)
        .Field("TextPropertyC", &UIEquipsEntityInfo::TextPropertyC)
        .Field("TextPropertyD", &UIEquipsEntityInfo::TextPropertyD)
        .Field("TextPropertyEpic", &UIEquipsEntityInfo::TextPropertyEpic)
        .Operation("UpgradeButtonClick", &UIEquipsEntityInfo::UpgradeButtonClick)
        .Operation("ChangeEquipButtonClick", &UIEquipsEntityInfo::ChangeEquipButtonClick)
        .Operation("CloseButtonClick", &UIEquipsEntityInfo::CloseButtonClick);
    // Only the parent transform and the close operation are bound here; the fields of a listed
    // item belong to UIEquipsEntityInSelect.
    UiTypeRegistry::Register<UIEquipsSelectEntity>("UIEquipsSelectEntity")
        .Field("RectTransformParent", &UIEquipsSelectEntity::RectTransformParent)
        .Operation("CloseButtonClick", &UIEquipsSelectEntity::CloseButtonClick);
    // Shares ChangeEquipButtonClick and ButtonChange with the detail screen by name only: there is
    // no ButtonChangeText here, and no upgrade entry.
    UiTypeRegistry::Register<UIEquipsEntityInSelect>("UIEquipsEntityInSelect")
        .Field("RawImageBG", &UIEquipsEntityInSelect::RawImageBG)
        .Field("RawImageIcon", &UIEquipsEntityInSelect::RawImageIcon)
        .Field("TextNameLevel", &UIEquipsEntityInSelect::TextNameLevel)
        .Field("TextLevel", &UIEquipsEntityInSelect::TextLevel)
        .Field("ActiveFlag", &UIEquipsEntityInSelect::ActiveFlag)
        .Field("ButtonChange", &UIEquipsEntityInSelect::ButtonChange)
        .Operation("ChangeEquipButtonClick", &UIEquipsEntityInSelect::ChangeEquipButtonClick);
    // The three buttons get no operation each: PointButtonClick is the only one offered besides
    // closing.
    UiTypeRegistry::Register<UIEquipsSelectSlot>("UIEquipsSelectSlot")
        .Field("ButtonBackWheel", &UIEquipsSelectSlot::ButtonBackWheel)
        .Field("ButtonBodyWheel", &UIEquipsSelectSlot::ButtonBodyWheel)
        .Field("ButtonFrontWheel", &UIEquipsSelectSlot::ButtonFrontWheel)
        .Field("RawImageBG", &UIEquipsSelectSlot::RawImageBG)
        .Field("RawImageIcon", &UIEquipsSelectSlot::RawImageIcon)
        .Field("TextNameLevel", &UIEquipsSelectSlot::TextNameLevel)
        .Operation("PointButtonClick", &UIEquipsSelectSlot::PointButtonClick)
        .Operation("CloseButtonClick", &UIEquipsSelectSlot::CloseButtonClick);
}

} // namespace game
