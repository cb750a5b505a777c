/*
 * Turns button presses into text events and leaves the outcome to the listeners; the only thing
 * the pop-up does itself is close.
 */
#include "game/screens/DialogActionButton.h"

#include "engine/core/GameObject.h"

namespace game {

void DialogActionButton::SetInfo(const std::string& info) {
    if (engine::Text* text = TextInfo.Get()) text->SetText(info);
}

void DialogActionButton::ActionButtonClick(std::string str) { ActionButton.Raise(str); }

void DialogActionButton::CloseButtonClick() {
    ActionButtonClick(kCloseText);
    engine::Destroy(&GetGameObject());
}

} // namespace game
