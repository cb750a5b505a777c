// The diamond pill that screens place wherever they show the balance: keeps its
// text in step with PlayerData and offers a rewarded video for 3 race rewards
// of diamond through the pop-up "UIAlertRewardDiamong".
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Text.h"

namespace game {

class UIElementDiamond : public engine::Component {
public:
    static constexpr const char* kOfferTemplate = "UIAlertRewardDiamong";
    static constexpr const char* kAdName = "ClickDiamong";
    static constexpr const char* kClickText = "click";

    // Falls back to a Text on the widget's own object when not set.
    engine::Handle<engine::Text> TextDiamond;

    void UpdateText(int date);
    // Bound to the "+" button: every press opens the offer pop-up.
    void AddRewardAdvertising();
    // The offer's button texts: "click" asks for the video, anything else is ignored.
    static void ActionButtonClick(std::string str);
    // Pays the reward worked out now (the level may have changed during the video).
    static void RewardAdvertisingPlayOver(bool success);
    static int RewardAmount();

protected:
    void Start() override;

private:
    engine::Subscription m_diamondUpdate;
};

} // namespace game
