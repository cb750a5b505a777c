// A pop-up with a text and buttons; the buttons report a fixed text through
// ActionButton (the reward offers send "click" from their confirm button).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Text.h"
#include "game/screens/DialogPlacement.h"

namespace game {

class DialogActionButton : public engine::Component {
public:
    static constexpr const char* kCloseText = "CloseUI";

    engine::Handle<engine::Text> TextInfo;
    engine::Event<std::string> ActionButton;

    void SetInfo(const std::string& info);
    void ActionButtonClick(std::string str);
    // Reports "CloseUI" to the listeners first, then destroys the pop-up.
    void CloseButtonClick();

protected:
    void OnEnable() override { m_placement.OnShown(*this); }

private:
    FirstShowPlacement m_placement;
};

} // namespace game
