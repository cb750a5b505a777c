/*
 * Opens a reward pop-up from a template, shows the amount in it and connects its action event to
 * the caller's handler.
 */
#include "game/progress/RewardOffer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/screens/DialogActionButton.h"
#include "game/screens/DialogAlert.h"

namespace game {

engine::GameObject* RewardOffer::Open(const std::string& templateName, int amount, ActionHandler onAction) {
    engine::GameObject* popup = DialogAlert::GetCustomUI(templateName);
    if (!popup) return nullptr;
    auto* dialog = popup->GetComponent<DialogActionButton>();
    if (!dialog) {
        engine::Log::Warning("reward offer \"", templateName, "\" has no DialogActionButton; closed");
        // Without the component the pop-up could neither show the amount nor report an action, so
        // it is removed and the caller gets null.
        engine::Destroy(popup);
        return nullptr;
    }
    dialog->SetInfo(std::to_string(amount));
    // A free function: the pop-up may outlive the widget that opened it.
    dialog->ActionButton.Add(onAction);
    return popup;
}

} // namespace game
