// The settings screen ("UISetting"): music, effects and vibration switches over
// SoundEmitter's run-time switches, the contact number to copy, and links to
// the terms-of-service and privacy-policy pages.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/screens/DialogPlacement.h"

namespace game {

class UISetting : public engine::Component {
public:
    static constexpr const char* kCopiedToast = "已复制到粘贴板!";
    // assets/settings/contact.json, key "contactNumber".
    static constexpr const char* kContactSettings = "contact";
    static constexpr const char* kContactKey = "contactNumber";
    static constexpr const char* kContactCaption = "客服QQ：";

    engine::Handle<engine::Toggle> ToggleMusic;
    engine::Handle<engine::Toggle> ToggleSound;
    engine::Handle<engine::Toggle> ToggleVibration;
    // Shows the contact number when set: kContactCaption followed by the number.
    engine::Handle<engine::Text> TextContact;
    // True while the screen sets its toggles, whose change events then fire.
    bool isStart = false;

    // 0 music, 1 effects, 2 vibration (the toggles' change events).
    void ChangeSetting(int index);
    void CloseUI();
    // The contact number onto the clipboard, with a toast.
    void CopyQQID();
    // Opens "UIAlertServerPrivacy" on page 2 (terms of service) or 3 (privacy policy).
    void ServerPrivacyClick(int page);

    // The configured contact number; nothing (logged) when it is missing or not a
    // non-empty string of decimal digits.
    static std::optional<std::string> ContactNumber();

protected:
    void OnEnable() override;

private:
    FirstShowPlacement m_placement;
};

} // namespace game
