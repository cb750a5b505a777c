/*
 * Decides from the stored consent flag whether to open the page, so nothing opens once Agree has
 * stored 1.
 */
#include "game/screens/UIServerPrivacy.h"

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "game/screens/DialogAlert.h"

namespace game {

// A key never written reads as 0, which counts as not agreed.
bool UIServerPrivacy::NeedsConsent() { return engine::Prefs::GetInt(kAgreeKey, 0) != 1; }

engine::GameObject* UIServerPrivacy::ShowIfNeeded() {
    if (!NeedsConsent()) return nullptr;
    engine::GameObject* page = DialogAlert::GetCustomUI(kTemplate);
    if (!page) engine::Log::Error("UIServerPrivacy: the consent page \"", kTemplate, "\" could not be shown");
    return page;
}

} // namespace game
