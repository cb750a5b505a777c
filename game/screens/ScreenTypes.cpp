/*
 * Maps string names to member pointers, so that templates can fill fields and call operations on
 * these components by name. RegisterScreenTypes makes one registration per type, the dialogs first
 * and then the text and effect widgets. Members left out of a registration, such as running clocks
 * and phases, are not offered to templates by this function.
 */
#include "game/screens/ScreenTypes.h"

#include "engine/ui/UiTypeRegistry.h"
#include "game/screens/DialogActionButton.h"
#include "game/screens/DialogRewardAdvertising.h"
#include "game/screens/DialogServerPrivacy.h"
#include "game/screens/DialogTexture.h"
#include "game/screens/DialogWarning.h"
#include "game/screens/UIHideHint.h"
#include "game/screens/UIImageHorizontalMove.h"
#include "game/screens/UIImageShake.h"
#include "game/screens/UIImageWobble.h"
#include "game/screens/UILodaing.h"
#include "game/screens/UIPlayFrame.h"
#include "game/screens/UITextAsset.h"

namespace game {

void RegisterScreenTypes() {
    using engine::UiTypeRegistry;

    // AddText is overloaded, so the cast picks the one-argument version, which keeps the toast for
    // 2 seconds.
    UiTypeRegistry::Register<DialogWarning>("DialogWarning")
        .Field("m_RectTransform", &DialogWarning::m_RectTransform)
        .Field("WarningContent", &DialogWarning::WarningContent)
        .Operation("AddText", static_cast<void (DialogWarning::*)(const std::string&)>(&DialogWarning::AddText));
    UiTypeRegistry::Register<DialogActionButton>("DialogActionButton")
        .Field("TextInfo", &DialogActionButton::TextInfo)
        .Operation("SetInfo", &DialogActionButton::SetInfo)
        .Operation("ActionButtonClick", &DialogActionButton::ActionButtonClick)
        .Operation("CloseButtonClick", &DialogActionButton::CloseButtonClick);
    // Neither AddInfo overload is registered; closing is the one operation a template can bind.
    UiTypeRegistry::Register<DialogTexture>("DialogTexture")
        .Field("TextName", &DialogTexture::TextName)
        .Field("RawImageIcon", &DialogTexture::RawImageIcon)
        .Field("RawImageBack", &DialogTexture::RawImageBack)
        .Operation("CloseUI", &DialogTexture::CloseUI);
    UiTypeRegistry::Register<DialogServerPrivacy>("DialogServerPrivacy")
        .Field("UIPages", &DialogServerPrivacy::UIPages)
        .Operation("SetUIPage", &DialogServerPrivacy::SetUIPage)
        .Operation("Agree", &DialogServerPrivacy::Agree);
    UiTypeRegistry::Register<DialogRewardAdvertising>("DialogRewardAdvertising");
    // The component reads this name once, in Awake, so a value set later does not change the text.
    UiTypeRegistry::Register<UITextAsset>("UITextAsset").Field("TextAssetName", &UITextAsset::TextAssetName);

    // anim defaults to true, so an item that should start at rest needs it set to false.
    UiTypeRegistry::Register<UIImageShake>("UIImageShake")
        .Field("anim", &UIImageShake::anim)
        .Operation("ChangeState", &UIImageShake::ChangeState);
    // A MoveTime of 0 holds the element still; its direction and offset are run-time state and are
    // not offered.
    UiTypeRegistry::Register<UIImageWobble>("UIImageWobble")
        .Field("MoveValue", &UIImageWobble::MoveValue)
        .Field("MoveTime", &UIImageWobble::MoveTime)
        .Field("IsRotate", &UIImageWobble::IsRotate)
        .Field("Loop", &UIImageWobble::Loop);
    UiTypeRegistry::Register<UIImageHorizontalMove>("UIImageHorizontalMove")
        .Field("speed", &UIImageHorizontalMove::speed)
        .Field("maxPositionPoint", &UIImageHorizontalMove::maxPositionPoint)
        .Field("RectTransformTarget", &UIImageHorizontalMove::RectTransformTarget)
        .Field("ImageButton", &UIImageHorizontalMove::ImageButton)
        .Operation("CloseUI", &UIImageHorizontalMove::CloseUI);
    // The lifetime is the constant kLife, so there is no field to set.
    UiTypeRegistry::Register<UIHideHint>("UIHideHint");
    UiTypeRegistry::Register<UILodaing>("UILodaing").Field("RawImageLoading", &UILodaing::RawImageLoading);
    UiTypeRegistry::Register<UIPlayFrame>("UIPlayFrame")
        .Field("m_RawImage", &UIPlayFrame::m_RawImage)
        .Field("textures", &UIPlayFrame::textures)
        .Field("loopTime", &UIPlayFrame::loopTime);
}

} // namespace game
