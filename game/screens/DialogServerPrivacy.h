// The terms-of-service and privacy-policy pop-up ("UIAlertServerPrivacy"): an
// information panel with the agree/decline choice, and one page for each text.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/screens/DialogPlacement.h"

namespace game {

class DialogServerPrivacy : public engine::Component {
public:
    static constexpr const char* kAgreeKey = "UserAgreePrivacy";
    enum Panel { Information = 0, TermsOfService = 1, PrivacyPolicy = 2 };

    // In this order: the information panel, the terms of service, the privacy policy.
    std::vector<engine::Handle<engine::GameObject>> UIPages;

    // 0 or 1: hides every panel and closes; 2: the terms of service only;
    // 3: the privacy policy only; anything else: nothing.
    void SetUIPage(int i);
    // false quits the game; true stores "UserAgreePrivacy" = 1 and closes.
    void Agree(bool b);

protected:
    void OnEnable() override { m_placement.OnShown(*this); }

private:
    void ShowOnly(int panel);
    FirstShowPlacement m_placement;
};

} // namespace game
