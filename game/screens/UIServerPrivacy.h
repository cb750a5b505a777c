// The first-launch terms-and-privacy page ("UIServerPrivacy"): the same three
// panels and operations as the pop-up opened from the settings screen, shown
// over the menu until the player agrees. ShowIfNeeded is the launch check.
#pragma once

#include "game/screens/DialogServerPrivacy.h"

namespace game {

class UIServerPrivacy : public DialogServerPrivacy {
public:
    static constexpr const char* kTemplate = "UIServerPrivacy";

    // True until the player has agreed ("UserAgreePrivacy" = 1).
    static bool NeedsConsent();
    // Opens the page in the message layer when consent is still missing; the open
    // page, or null when none was needed (or the template could not be made).
    static engine::GameObject* ShowIfNeeded();
};

} // namespace game
