/*
 * Makes the synthesis screen and its cell known to the UI type registry, so that fields and
 * operations can be reached by string name. Pictures are registered first, then the screen with
 * its three slots A, B and C, its content area and its operations, then the cell with its flags
 * and pulse. The strings are separate from the C++ members they bind, so renaming a member leaves
 * its registered name unchanged unless the string is edited too.
 */
#include "game/equipment/EquipmentUiTypes.h"

#include "engine/ui/UiTypeRegistry.h"
#include "game/content/equipment/SynthesisPictures.h"
#include "game/equipment/UIEquipsEntityInSynthesis.h"
#include "game/equipment/UIEquipsSynthesis.h"
#include "game/screens/UIImageShake.h" // the cells' pulse field needs the whole type

namespace game {

void RegisterSynthesisScreenTypes() {
    using engine::UiTypeRegistry;
    // The templates below name these pictures.
    RegisterSynthesisPictures();
    // The cast on CancelEquip picks the overload that takes an int, so the registry binds the
    // version that is given a number.
    UiTypeRegistry::Register<UIEquipsSynthesis>("UIEquipsSynthesis")
        .Field("TextUserInfo", &UIEquipsSynthesis::TextUserInfo)
        .Field("EquipsSynthesisUI", &UIEquipsSynthesis::EquipsSynthesisUI)
        .Field("RawImageBGPointA", &UIEquipsSynthesis::RawImageBGPointA)
        .Field("RawImageBGPointB", &UIEquipsSynthesis::RawImageBGPointB)
        .Field("RawImageBGPointC", &UIEquipsSynthesis::RawImageBGPointC)
        .Field("RawImageIconPointA", &UIEquipsSynthesis::RawImageIconPointA)
        .Field("RawImageIconPointB", &UIEquipsSynthesis::RawImageIconPointB)
        .Field("RawImageIconPointC", &UIEquipsSynthesis::RawImageIconPointC)
        .Field("TextLevelPointA", &UIEquipsSynthesis::TextLevelPointA)
        .Field("TextLevelPointB", &UIEquipsSynthesis::TextLevelPointB)
        .Field("TextLevelPointC", &UIEquipsSynthesis::TextLevelPointC)
        .Field("RectTransformContent", &UIEquipsSynthesis::RectTransformContent)
        .Operation("CancelEquip", static_cast<void (UIEquipsSynthesis::*)(int)>(&UIEquipsSynthesis::CancelEquip))
        .Operation("DoEquipsSynthesis", &UIEquipsSynthesis::DoEquipsSynthesis)
        .Operation("CloseUI", &UIEquipsSynthesis::CloseUI);
    // ButtonClick is the cell's one registered operation; its three flags are bound as fields
    // because the cell itself shows and hides them.
    UiTypeRegistry::Register<UIEquipsEntityInSynthesis>("UIEquipsEntityInSynthesis")
        .Field("RawImageIcon", &UIEquipsEntityInSynthesis::RawImageIcon)
        .Field("RawImageBackground", &UIEquipsEntityInSynthesis::RawImageBackground)
        .Field("TextLevel", &UIEquipsEntityInSynthesis::TextLevel)
        .Field("ActiveFlag", &UIEquipsEntityInSynthesis::ActiveFlag)
        .Field("SelectFlag", &UIEquipsEntityInSynthesis::SelectFlag)
        .Field("LockFlag", &UIEquipsEntityInSynthesis::LockFlag)
        .Field("UIShake", &UIEquipsEntityInSynthesis::UIShake)
        .Operation("ButtonClick", &UIEquipsEntityInSynthesis::ButtonClick);
}

} // namespace game
