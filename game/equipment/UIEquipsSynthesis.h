// The synthesis screen ("UIEquipsSynthesis"): three merge slots over a scrolling
// grid of every owned item. The first pick decides what the other two must be
// (same kind, same quality); with three placed the merge button shows, and the
// merge promotes the first item one quality, at the highest of the three levels,
// and deletes the other two. The slots are static so the cells can reach them;
// they hold handles, so a destroyed cell reads as an empty slot.
// The cells are UIEquipsEntityInSynthesis.h.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/equipment/Equip.h"
#include "game/screens/DialogPlacement.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace game {

class BScroll;
class UIEquipsEntityInSynthesis;

class UIEquipsSynthesis : public engine::Component {
public:
    using CellHandle = engine::Handle<UIEquipsEntityInSynthesis>;

    static constexpr const char* kTemplate = "UIEquipsSynthesis";
    static constexpr const char* kCellTemplate = "UIEquipsEntityInSynthesis";
    static constexpr const char* kResultTemplate = "UIAlertTextureEquip";
    static constexpr const char* kFirstHint = "选择你想合成的装备吧！";
    static constexpr const char* kMatchHint = "放入同样的装备吧\n(只有品质一样的装备才可以合成)";
    static constexpr const char* kMergeFailedToast = "合成失败，请稍后再试";
    static constexpr const char* kMergeSound = "adddaysignreward";
    // The narrowest gap between grid columns, in canvas units.
    static constexpr float kMinColumnGap = 12;

    // The cells in the three merge slots; slot 0's item is the one that survives.
    static CellHandle UIEEIS_PointA;
    static CellHandle UIEEIS_PointB;
    static CellHandle UIEEIS_PointC;
    // (slot, cell) when a cell has been placed in a slot, and when one is taken out.
    static engine::Event<int, CellHandle> ActionAddUIEEIS;
    static engine::Event<int, CellHandle> ActionCancelUIEEIS;

    // Slot 0 when empty, else the first empty of slots 1 and 2 if the item
    // matches slot 0's; raises ActionAddUIEEIS. False when refused or full.
    static bool AddOneEquipEntity(UIEquipsEntityInSynthesis* UIEEIS);
    // Same kind and same quality; an unknown kind or quality matches nothing.
    static bool IsUniformType(const Equip& equipA, const Equip& equipB);
    // Raises ActionCancelUIEEIS with the slot that holds the cell; nothing when none does.
    static void CancelOneEquip(UIEquipsEntityInSynthesis* UIEEIS);
    // The live cell in slot 0..2, or null.
    static UIEquipsEntityInSynthesis* SlotCell(int point);
    static void ClearSlots();

    engine::Handle<engine::Text> TextUserInfo;
    engine::Handle<engine::GameObject> EquipsSynthesisUI;
    engine::Handle<engine::RawImage> RawImageBGPointA, RawImageBGPointB, RawImageBGPointC;
    engine::Handle<engine::RawImage> RawImageIconPointA, RawImageIconPointB, RawImageIconPointC;
    engine::Handle<engine::Text> TextLevelPointA, TextLevelPointB, TextLevelPointC;
    // One entry per grid place, in grid order. Cells are made as their rows come
    // into view, so a place further down holds an empty handle until then; made
    // cells of rows far out of view are inactive.
    std::vector<engine::Handle<engine::GameObject>> UIEquipsInPack;
    engine::Handle<engine::RectTransform> RectTransformContent;

    void AddEquip(int point, CellHandle UIEEIS);
    void CancelEquip(int point, CellHandle UIEEIS);
    // The slot views' buttons: taps the cell in that slot, which takes it out.
    void CancelEquip(int point);
    void UpdateState();
    void InitState();
    void DoEquipsSynthesis();
    void UpdateUIEquipsDate();
    engine::GameObject* CreatUIEquipInSynthesis(std::shared_ptr<const Equip> equip);
    void CloseUI();

    // Grid places and made cells (tests, benchmarks).
    int GridPlaceCount() const { return static_cast<int>(m_places.size()); }
    int MadeCellCount() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowSlotView(int point, bool shown);
    void HideAllSlotViews();
    void ClearGrid();
    // Makes the cells of the rows in or next to the mask's view and lays the new
    // ones out; made cells of rows further away are switched off until they return.
    void MakeVisibleCells();
    BScroll* Scroll() const;

    FirstShowPlacement m_placement;
    engine::Subscription m_addSubscription;
    engine::Subscription m_cancelSubscription;
    // What each grid place shows: the item, or null for an empty place.
    std::vector<std::shared_ptr<const Equip>> m_places;
    int m_columns = 4;
    float m_cellScale = 1;
};

} // namespace game
