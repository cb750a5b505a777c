// The equipment screen ("UIEquips"): the assembled bike (back wheel, body,
// front wheel) with its summed statistics, and the pack, a scrolling grid of
// every owned item that is not equipped. Its cells open the detail screen
// (UIEquipsEntityInfo) and the choosers; its synthesis button opens
// "UIEquipsSynthesis". The statics are the equipment events every screen and
// the riders share.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/equipment/Equip.h"
#include "game/screens/DialogPlacement.h"

namespace engine {
class GameObject;
}

namespace game {

class UIEquipsEntityInPack;

class UIEquips : public engine::Component {
public:
    static constexpr const char* kTemplate = "UIEquips";
    static constexpr const char* kCellTemplate = "UIEquipsEntityInPack";
    static constexpr int kMinPackCells = 20;
    static constexpr float kPackRowHeight = 259;
    static constexpr float kPackContentMargin = 30;
    static constexpr float kPackContentWidthOffset = -7.5f;

    // Raised when equipment data changed; an open equipment screen refreshes on it.
    static engine::Event<> ActionUpdateEquipsUI;
    // Raised when the equipment screen closes; the human rider and the menu's
    // showcase bike rebuild from the equipped items on it.
    static engine::Event<> ActionUpdateEquipsModels;
    // Cells per pack row; -1 until first computed (tests may set it back to -1).
    static int packLineCount;
    // Quality name text -> display name: "Common" -> "普通", ...
    static const std::map<std::string, std::string> EquipLevelTypeName;

    // 4 when height / width >= 1.78, else 5 when >= 1.34, else 6; computed once.
    static int PackLineCount();
    // Slots 0 and 2 take wheels, slot 1 a body. An accepted item is stored in the
    // slot and ActionUpdateEquipsUI raised; a refused one changes nothing.
    static bool SetEquipInuse(int point, const Equip& equip);

    engine::Handle<UIEquipsEntityInPack> UIEquipsEntityInPack_Back;
    engine::Handle<UIEquipsEntityInPack> UIEquipsEntityInPack_Body;
    engine::Handle<UIEquipsEntityInPack> UIEquipsEntityInPack_Front;
    engine::Handle<engine::RawImage> RawImageWheelBack;
    engine::Handle<engine::RawImage> RawImageBody;
    engine::Handle<engine::RawImage> RawImageWheelFront;
    engine::Handle<engine::Text> TextEquipsTitleName;
    engine::Handle<engine::Text> TextPropertyA;
    engine::Handle<engine::Text> TextPropertyB;
    engine::Handle<engine::Text> TextPropertyC;
    engine::Handle<engine::Text> TextPropertyD;
    engine::Handle<engine::Text> TextPropertyEpic;
    engine::Handle<engine::RectTransform> RectTransformContent;
    engine::Handle<engine::Scrollbar> m_Scrollbar;
    // The pack cells this screen made.
    std::vector<engine::Handle<engine::GameObject>> UIEquipsInPack;

    // Where the gold widget goes (placed from code: templates do not nest).
    engine::Handle<engine::RectTransform> GoldWidgetSlot;

    void UpdateUIEquipsDate();
    engine::GameObject* CreatUIEquipInPack(std::shared_ptr<Equip> equip);
    void CloseUI();
    void OpenUIEquipsSynthesis();
    void ClearUpEquipPack();

    // The equipped item of slot 0..2 as a detached copy; null for an empty slot.
    // A stored id that matches no live item is logged once per run, not per refresh.
    static std::shared_ptr<Equip> EquippedItem(int slot);

    // The pack as laid out: every cell, items first, then empty ones (null), a
    // whole number of rows. Only the rows in and near the view have cell objects
    // (UIEquipsInPack); they are refilled as the content scrolls.
    const std::vector<std::shared_ptr<Equip>>& PackEntries() const { return m_packEntries; }
    int PackRows() const;
    // The scroll offset of the content: 0 at the top, growing as it scrolls down.
    float PackScroll() const;
    void SetPackScroll(float offset);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Cell objects for `poolRows` rows, filled for the rows around the view.
    void BuildPackCells();
    // Refills the pooled rows whose place moved with the scroll; none when nothing moved.
    void PlacePackRows(bool force);
    void FillPackCell(engine::GameObject& cell, int index);
    engine::Vector2 PackViewSize() const;
    void ShowScrollbar();

    FirstShowPlacement m_placement;
    engine::Subscription m_updateUI;
    bool m_shown = false;
    std::vector<std::shared_ptr<Equip>> m_packEntries;
    int m_poolRows = 0;
    // The pack row each pooled row shows, -1 for none yet.
    std::vector<int> m_poolRowShown;
    engine::Vector2 m_viewSize{};
};

} // namespace game
