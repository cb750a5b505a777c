/*
 * Sells gold packs and equipment boxes against the diamond balance in PlayerData. Both purchase
 * paths look up a price, refuse an unknown index, and compare the balance before changing
 * anything. A gold pack changes two balances inside one preference transaction, while a box goes
 * through DeliverBox, which stores the item first and charges second. The video box reaches
 * DeliverBox from a callback with price 0. Successful purchases end with a result pop-up that is
 * filled in only if it opened.
 */
#include "game/progress/UIStore.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Texture.h"
#include "game/ads/AdvertisingAndAnalytics.h"
#include "game/audio/SoundEmitter.h"
#include "game/equipment/EquipShow.h"
#include "game/equipment/ReadWriteEquipsData.h"
#include "game/progress/CurrencyWidgetBar.h"
#include "game/progress/PlayerData.h"
#include "game/screens/DialogAlert.h"
#include "game/screens/DialogTexture.h"

namespace game {

namespace {

// The result pop-up's picture component, or null (logged) when it did not open.
DialogTexture* OpenStoreResult(const char* templateName) {
    engine::GameObject* popUp = DialogAlert::GetCustomUI(templateName);
    if (!popUp) return nullptr; // the dialog layer has said why
    // The pop-up stays open even without this component; callers get null and skip filling it.
    auto* texture = popUp->GetComponent<DialogTexture>();
    if (!texture) engine::Log::Warning("UIStore: \"", templateName, "\" has no DialogTexture; the result shows blank");
    return texture;
}

void SetStoreText(const engine::Handle<engine::Text>& field, int value) {
    if (engine::Text* text = field.Get()) text->SetText(std::to_string(value));
}

} // namespace

std::optional<int> UIStore::PackPrice(int pack) {
    switch (pack) {
    case 0: return 30;
    case 1: return 80;
    case 2: return 200;
    default: return std::nullopt;
    }
}

std::optional<int> UIStore::BoxPrice(int kind) {
    switch (kind) {
    // Zero is a real price, distinct from the empty result that marks an unknown box.
    case 0: return 0;
    case 1: return 30;
    case 2: return 80;
    case 3: return 230;
    case 4: return 480;
    default: return std::nullopt;
    }
}

void UIStore::Awake() { PlaceCurrencyWidgets(GetGameObject(), "UIStore"); }

// Runs at each showing, so the captions are rewritten with the exchange rate of that moment.
void UIStore::OnEnable() {
    m_placement.OnShown(*this);
    WritePackTexts();
}

void UIStore::WritePackTexts() {
    const int perDiamond = PlayerData::DiamondSwitchGold();
    // Packs 0 to 2 have a price in PackPrice, so the optional is dereferenced without a test;
    // removing one of those cases would break this. At 10 gold per diamond the captions read 300,
    // 800 and 2000.
    SetStoreText(textGoldCountA, perDiamond * *PackPrice(0));
    SetStoreText(textGoldCountB, perDiamond * *PackPrice(1));
    SetStoreText(textGoldCountC, perDiamond * *PackPrice(2));
}

void UIStore::BuyGold(int Point) {
    const std::optional<int> price = PackPrice(Point);
    if (!price) {
        engine::Log::Warning("UIStore: BuyGold(", Point, ") names no pack (0, 1 or 2); nothing bought");
        return;
    }
    // A balance equal to the price is enough: 30 diamonds buy pack 0 and leave none.
    if (PlayerData::DiamondCount() < *price) {
        DialogAlert::AddAlertDialog(kNotEnoughDiamonds);
        return;
    }
    // Computed once before the transaction, so the amount granted and the amount in the caption
    // are the same number.
    const int gold = PlayerData::DiamondSwitchGold() * *price;
    {
        // The price and the goods land together or not at all.
        engine::PrefsTransaction purchase;
        PlayerData::ChangeDiamondCount(-*price);
        PlayerData::ChangeGoldCount(gold);
        if (!purchase.Commit()) {
            engine::Log::Error("UIStore: gold pack ", Point, " could not be saved; nothing bought");
            DialogAlert::AddAlertDialog(kPurchaseFailed);
            return;
        }
    }
    if (DialogTexture* result = OpenStoreResult(kGoldResult))
        result->AddInfo(kGoldCaption + std::to_string(gold), engine::Resources::Load<engine::Texture>(kGoldPicture));
}

void UIStore::AddOneEquip(int point) {
    const std::optional<int> price = BoxPrice(point);
    if (!price) {
        engine::Log::Warning("UIStore: AddOneEquip(", point, ") names no box (0 to 4); nothing bought");
        return;
    }
    // AdRewardEquipOver reads this member; the video callback below carries its own copy of the
    // kind instead.
    Point = point;
    if (point == 0) {
        // The kind travels with the request, so a video that ends after the
        // screen has closed still delivers, and touches nothing of the screen.
        AdvertisingAndAnalytics::ShowRewardedVideoAd(kAdName, [kind = point](bool success) {
            if (success) DeliverBox(kind, 0);
        });
        return;
    }
    // Only the diamond boxes get this far, so the price here is at least 30.
    if (PlayerData::DiamondCount() < *price) {
        DialogAlert::AddAlertDialog(kNotEnoughDiamonds);
        return;
    }
    DeliverBox(point, *price);
}

void UIStore::AdRewardEquipOver(bool success) {
    if (success) DeliverBox(Point, 0);
}

// Both the video box and the diamond boxes end here, and a price of 0 skips the payment block.
// Storing the item before charging means that a failure between the two steps leaves the player
// with an unpaid item, not with a charge and no item.
void UIStore::DeliverBox(int kind, int price) {
    Equip item = ReadWriteEquipsData::AddeRangeEquipWhithUpdat(kind);
    // A negative result is the inventory's sign that the write failed; nothing has been charged by
    // then, so returning is enough.
    if (ReadWriteEquipsData::AddeEquipDataWhithUpdat(item) < 0) {
        // The inventory has logged the failed write; the player keeps the diamonds.
        engine::Log::Error("UIStore: box ", kind, " not delivered (the inventory could not be written); nothing charged");
        DialogAlert::AddAlertDialog(kPurchaseFailed);
        return;
    }
    // The item is in the inventory file already (its own write); the price is one commit after it.
    if (price > 0) {
        engine::PrefsTransaction payment;
        PlayerData::ChangeDiamondCount(-price);
        if (!payment.Commit()) engine::Log::Error("UIStore: the price of box ", kind, " could not be saved; the box is kept");
    }
    // Reached even when the price could not be saved, because the item is already in the
    // inventory.
    if (DialogTexture* result = OpenStoreResult(kEquipResult))
        result->AddInfo(EquipTitle(item), LoadEquipIcon(item), LoadEquipBackground(item));
}

void UIStore::CloseUI() {
    SoundEmitter::PlayAudioClipSound("button");
    engine::Destroy(&GetGameObject());
}

} // namespace game
