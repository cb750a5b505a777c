// The desktop's Enter and Escape keys over the real buttons, so a keyboard
// player takes the same path as a tap. Enter presses the focused control: the
// topmost open pop-up's confirm button, else the screen's primary button.
// Escape is back: the topmost pop-up's close button; on the race screen, back
// to the menu; on the menu, nothing. Pop-ups are the children of canvases drawn
// above the main one (a simulated ad), then the message layer's children
// (DialogAlert.h); one without any shown button (a toast, a hint) is skipped,
// one with buttons is modal: keys never reach the screen behind it. Steering and
// throttle keys live with the human rider (GamePlayer).
#pragma once

#include <span>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Runtime;
} // namespace engine

namespace game {

class DesktopKeys : public engine::Component {
public:
    // Node names, in order of preference. Templates name their buttons after these.
    static std::span<const char* const> ConfirmNames(); // "AgreeButton", "GetButton", "WatchButton", ..., "UpgradeButton", ...
    static std::span<const char* const> CloseNames();   // "CloseButton", "BackButton", "OkButton", ...
    static std::span<const char* const> PrimaryNames(); // "RaceButton", "StartButton", "GameOverButtonCancel"

    // The topmost pop-up that shows a button; null when none is open.
    static engine::GameObject* TopmostDialog();
    // What Enter would press now; null when nothing is focused.
    static engine::Button* FocusedButton();
    // What Escape would press now (a pop-up's close button or the race screen's back button).
    static engine::Button* BackButton();
    // The first shown, interactable button named after one of `names` on or under `root`
    // (outside the message layer unless `root` is inside it); null when none.
    static engine::Button* FindButton(engine::GameObject& root, std::span<const char* const> names, bool skipLayer);

    // As a click: only an interactable button answers.
    static bool Press(engine::Button* button);
    // Enter and Escape as the component would handle them this frame (tests call these).
    static void PressEnter();
    static void PressEscape();

protected:
    void Update() override;
};

// Adds the persistent key handler once the first scene has loaded.
void RegisterDesktopKeys(engine::Runtime& runtime);

} // namespace game
