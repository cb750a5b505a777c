// The store screen ("UIStore"): three packs that turn diamonds into gold, and
// five equipment boxes, box 0 paid with a rewarded video ("StoreRewardEquip"),
// boxes 1-4 with diamonds. Shows the level, gold and diamond pills in its top
// bar and each result in "UIAlertTexture" (gold) or "UIAlertTextureEquip" (item).
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/screens/DialogPlacement.h"

namespace game {

class UIStore : public engine::Component {
public:
    static constexpr const char* kTemplate = "UIStore";
    static constexpr const char* kAdName = "StoreRewardEquip";
    static constexpr const char* kNotEnoughDiamonds = "钻石数量不足!";
    static constexpr const char* kPurchaseFailed = "购买失败，请稍后再试";
    static constexpr const char* kGoldResult = "UIAlertTexture";
    static constexpr const char* kEquipResult = "UIAlertTextureEquip";
    static constexpr const char* kGoldPicture = "DialogGoldIcon";
    static constexpr const char* kGoldCaption = "金币+";

    // The gold each pack gives, written when the screen is shown.
    engine::Handle<engine::Text> textGoldCountA;
    engine::Handle<engine::Text> textGoldCountB;
    engine::Handle<engine::Text> textGoldCountC;
    // The box kind of the latest purchase.
    int Point = 0;

    // Diamonds of pack 0, 1, 2 (30, 80, 200); nothing for any other pack.
    static std::optional<int> PackPrice(int pack);
    // Diamonds of box 1-4 (30, 80, 230, 480), 0 for the video box 0; nothing otherwise.
    static std::optional<int> BoxPrice(int kind);

    // Pays the pack's diamonds for DiamondSwitchGold() gold each; refused with a
    // toast when the balance is short. Every call is one purchase.
    void BuyGold(int Point);
    // Box 0 asks for the rewarded video; boxes 1-4 buy at once when affordable.
    void AddOneEquip(int point);
    // Completes a box purchase of kind `Point` without charging for it (the video
    // box's payment is the video); false does nothing.
    void AdRewardEquipOver(bool success);
    void CloseUI();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    // Draws an item for box `kind`, writes it, and only then takes `price`
    // diamonds; a failed write charges nothing. Static: a video answer may come
    // after the screen has gone.
    static void DeliverBox(int kind, int price);
    void WritePackTexts();

    FirstShowPlacement m_placement;
};

} // namespace game
