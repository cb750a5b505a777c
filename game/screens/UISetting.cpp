/*
 * Mirrors the run-time switches of SoundEmitter in three toggles and flips a switch when its
 * toggle reports a change. OnEnable first brings toggles and switches into line, with isStart
 * blocking the change events this causes. The contact number is read from the settings both when
 * the caption is shown and when it is copied.
 */
#include "game/screens/UISetting.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/Settings.h"
#include "game/audio/SoundEmitter.h"
#include "game/screens/DialogAlert.h"
#include "game/screens/DialogServerPrivacy.h"

namespace game {

namespace {

void Click() { SoundEmitter::PlayAudioClipSound("button"); }

void Pulse() { SoundEmitter::Haptic(engine::HapticPattern::HeavyImpact); }

void SetFromSwitch(const engine::Handle<engine::Toggle>& toggle, bool on) {
    if (engine::Toggle* t = toggle.Get()) t->SetIsOn(on);
}

} // namespace

void UISetting::OnEnable() {
    // Without this guard, setting a toggle here would fire ChangeSetting and flip the very switch
    // being shown.
    isStart = true;
    m_placement.OnShown(*this);
    SetFromSwitch(ToggleMusic, SoundEmitter::IsPlayMusicBackground);
    SetFromSwitch(ToggleSound, SoundEmitter::IsPlayAudioClipSound);
    SetFromSwitch(ToggleVibration, SoundEmitter::IsVibration);
    isStart = false;
    if (engine::Text* contact = TextContact.Get()) {
        const std::optional<std::string> number = ContactNumber();
        contact->SetText(number ? kContactCaption + *number : std::string());
    }
}

void UISetting::ChangeSetting(int index) {
    if (isStart) return;
    switch (index) {
    case 0:
        // The switch is inverted, not copied from the toggle, so the two stay in step only if they
        // agreed beforehand.
        SoundEmitter::IsPlayMusicBackground = !SoundEmitter::IsPlayMusicBackground;
        SoundEmitter::PlayMusicBackground(SoundEmitter::IsPlayMusicBackground);
        break;
    case 1: SoundEmitter::IsPlayAudioClipSound = !SoundEmitter::IsPlayAudioClipSound; break;
    case 2: SoundEmitter::IsVibration = !SoundEmitter::IsVibration; break;
    default: Click(); return;
    }
    // Tested after the flip, so turning vibration on gives a pulse and turning it off gives none.
    if (SoundEmitter::IsVibration) Pulse();
    Click();
}

void UISetting::CloseUI() {
    engine::Destroy(&GetGameObject());
    Click();
}

std::optional<std::string> UISetting::ContactNumber() {
    const std::string number = engine::Settings::GetString(kContactSettings, kContactKey, "");
    // all_of is true for an empty range, so emptiness needs its own test.
    const bool digits = !number.empty() && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) {
        // The value itself stays out of the log.
        engine::Log::Warning("UISetting: settings \"", kContactSettings, "\" key \"", kContactKey,
                             "\" is missing or not a string of decimal digits; nothing copied");
        return std::nullopt;
    }
    return number;
}

void UISetting::CopyQQID() {
    if (SoundEmitter::IsVibration) Pulse();
    if (std::optional<std::string> number = ContactNumber()) {
        DialogAlert::AddAlertDialog(kCopiedToast);
        engine::App::SetClipboardText(*number);
    }
    Click();
}

void UISetting::ServerPrivacyClick(int page) {
    engine::GameObject* dialog = DialogAlert::GetCustomUI("UIAlertServerPrivacy");
    if (!dialog) return;
    // Pages 2 and 3 show a text; 0 or 1 would close the new dialog at once.
    if (auto* privacy = dialog->GetComponent<DialogServerPrivacy>()) privacy->SetUIPage(page);
    else engine::Log::Warning("UISetting: \"UIAlertServerPrivacy\" has no DialogServerPrivacy");
}

} // namespace game
