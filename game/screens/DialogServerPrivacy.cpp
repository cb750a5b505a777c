/*
 * Routes page changes through ShowOnly, so at most one panel stays active, and agreeing closes
 * through the same path as pages 0 and 1.
 */
#include "game/screens/DialogServerPrivacy.h"

#include "engine/platform/App.h"
#include "engine/platform/Prefs.h"

namespace game {

void DialogServerPrivacy::ShowOnly(int panel) {
    for (size_t i = 0; i < UIPages.size(); ++i)
        if (engine::GameObject* page = UIPages[i].Get()) page->SetActive(static_cast<int>(i) == panel);
}

void DialogServerPrivacy::SetUIPage(int i) {
    switch (i) {
    case 0:
    case 1:
        ShowOnly(-1);
        engine::Destroy(&GetGameObject());
        break;
    case 2: ShowOnly(TermsOfService); break;
    case 3: ShowOnly(PrivacyPolicy); break;
    default: break;
    }
}

void DialogServerPrivacy::Agree(bool b) {
    if (!b) {
        engine::App::Quit();
        return;
    }
    // UIServerPrivacy::NeedsConsent compares this key with 1, so both must keep the same value.
    engine::Prefs::SetInt(kAgreeKey, 1);
    SetUIPage(0);
}

} // namespace game
