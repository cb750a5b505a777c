// The rewarded-video offer behind the currency widgets' "+" buttons: opens the
// named reward pop-up, writes the amount into it and routes its button texts to
// the widget's handler. The widgets' reward path is static, so a video finished
// after the widget is gone (a scene change) still pays.
#pragma once

#include <string>

namespace engine {
class GameObject;
}

namespace game {

class RewardOffer {
public:
    using ActionHandler = void (*)(std::string);

    // The pop-up instance, or null when the template or the main canvas is
    // missing (logged by the dialog layer) or it has no DialogActionButton.
    static engine::GameObject* Open(const std::string& templateName, int amount, ActionHandler onAction);
};

} // namespace game
