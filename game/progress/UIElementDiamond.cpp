/*
 * Keeps a balance caption current and turns a press into a payout through a chain of callbacks:
 * AddRewardAdvertising opens the offer, ActionButtonClick starts the video, and
 * RewardAdvertisingPlayOver pays. The last two are static, so neither needs the widget that began
 * the chain.
 */
#include "game/progress/UIElementDiamond.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ads/AdvertisingAndAnalytics.h"
#include "game/progress/PlayerData.h"
#include "game/progress/RewardOffer.h"

namespace game {

void UIElementDiamond::Start() {
    if (!TextDiamond) {
        TextDiamond = GetComponent<engine::Text>();
        if (!TextDiamond) engine::Log::Warning("UIElementDiamond on \"", GetGameObject().Name(), "\": no TextDiamond to write");
    }
    // Writes the present balance at once instead of leaving the caption as it was until the next
    // change.
    UpdateText(PlayerData::DiamondCount());
    m_diamondUpdate = PlayerData::ActionDiamongUpdate.Subscribe(this, &UIElementDiamond::UpdateText);
}

void UIElementDiamond::UpdateText(int date) {
    if (engine::Text* text = TextDiamond.Get()) text->SetText(std::to_string(date));
}

void UIElementDiamond::AddRewardAdvertising() {
    // Every press opens one: two presses show two offers.
    RewardOffer::Open(kOfferTemplate, RewardAmount(), &UIElementDiamond::ActionButtonClick);
}

void UIElementDiamond::ActionButtonClick(std::string str) {
    if (str == kClickText) AdvertisingAndAnalytics::ShowRewardedVideoAd(kAdName, &UIElementDiamond::RewardAdvertisingPlayOver);
}

void UIElementDiamond::RewardAdvertisingPlayOver(bool success) {
    if (success) PlayerData::ChangeDiamondCount(RewardAmount());
}

// Worked out once for the offer and again for the payout; a race reward of 10 gives 30.
int UIElementDiamond::RewardAmount() { return 3 * PlayerData::GameOverRewardDiamond(); }

} // namespace game
