/*
 * Ties string names to member pointers of three menu components, so that templates can fill their
 * fields and call their operations by name. A renamed string has to be changed in the templates
 * that use it too.
 */
#include "game/screens/MenuScreenTypes.h"

#include "engine/ui/UiTypeRegistry.h"
#include "game/screens/UIServerPrivacy.h"
#include "game/screens/UISetting.h"
#include "game/screens/UIShowVersion.h"

namespace game {

void RegisterMenuScreenTypes() {
    using engine::UiTypeRegistry;
    UiTypeRegistry::Register<UISetting>("UISetting")
        .Field("ToggleMusic", &UISetting::ToggleMusic)
        .Field("ToggleSound", &UISetting::ToggleSound)
        .Field("ToggleVibration", &UISetting::ToggleVibration)
        .Field("TextContact", &UISetting::TextContact)
        .Operation("ChangeSetting", &UISetting::ChangeSetting)
        .Operation("CloseUI", &UISetting::CloseUI)
        .Operation("CopyQQID", &UISetting::CopyQQID)
        .Operation("ServerPrivacyClick", &UISetting::ServerPrivacyClick);
    // These members are inherited from DialogServerPrivacy, so the page binds the same names as
    // the pop-up opened from the settings screen.
    UiTypeRegistry::Register<UIServerPrivacy>("UIServerPrivacy")
        .Field("UIPages", &UIServerPrivacy::UIPages)
        .Operation("SetUIPage", &UIServerPrivacy::SetUIPage)
        .Operation("Agree", &UIServerPrivacy::Agree);
    UiTypeRegistry::Register<UIShowVersion>("UIShowVersion").Field("TextVersion", &UIShowVersion::TextVersion);
}

} // namespace game
