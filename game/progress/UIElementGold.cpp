/*
 * Mirrors the gold balance in a text and runs the video offer for more gold. The balance arrives
 * through the subscription made in Start, and a payout goes to PlayerData rather than to the
 * caption. The offer and video callbacks are static and use no widget state.
 */
#include "game/progress/UIElementGold.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ads/AdvertisingAndAnalytics.h"
#include "game/progress/PlayerData.h"
#include "game/progress/RewardOffer.h"

namespace game {

void UIElementGold::Start() {
    if (!TextGold) {
        TextGold = GetComponent<engine::Text>();
        if (!TextGold) engine::Log::Warning("UIElementGold on \"", GetGameObject().Name(), "\": no TextGold to write");
    }
    // The first value is read directly; later ones come through the event.
    UpdateText(PlayerData::GoldCount());
    m_goldUpdate = PlayerData::ActionGoldUpdate.Subscribe(this, &UIElementGold::UpdateText);
}

void UIElementGold::UpdateText(int date) {
    if (engine::Text* text = TextGold.Get()) text->SetText(std::to_string(date));
}

void UIElementGold::AddRewardAdvertising() {
    // Every press opens one: two presses show two offers.
    RewardOffer::Open(kOfferTemplate, RewardAmount(), &UIElementGold::ActionButtonClick);
}

void UIElementGold::ActionButtonClick(std::string str) {
    if (str == kClickText) AdvertisingAndAnalytics::ShowRewardedVideoAd(kAdName, &UIElementGold::RewardAdvertisingPlayOver);
}

void UIElementGold::RewardAdvertisingPlayOver(bool success) {
    // A video that did not succeed pays nothing and shows no message from here.
    if (success) PlayerData::ChangeGoldCount(RewardAmount());
}

int UIElementGold::RewardAmount() { return 3 * PlayerData::GameOverRewardGold(); }

} // namespace game
