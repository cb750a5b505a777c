/*
 * Lets the player place three matching items and merges them into one stored item. The slots are
 * static handles to grid cells: cells go in through AddOneEquipEntity and out through
 * CancelOneEquip, and two events carry each change to the screen, which updates its slot pictures
 * and the other cells. The grid keeps two parallel lists, the items by place and the cell objects
 * by place, and creates a cell only when its row nears the view. A merge writes to the store
 * first, then empties the slots and rebuilds the grid from the store.
 */
#include "game/equipment/UIEquipsSynthesis.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "game/audio/SoundEmitter.h"
#include "game/equipment/EquipShow.h"
#include "game/equipment/ReadWriteEquipsData.h"
#include "game/equipment/UIEquips.h"
#include "game/equipment/UIEquipsEntityInSynthesis.h"
#include "game/screens/DialogAlert.h"
#include "game/screens/DialogTexture.h"
#include "game/toolkit/BScroll.h"

namespace game {

// Static, so the cells can place and withdraw themselves without a pointer to the screen. The
// handles outlive any one screen, which is why both Awake and OnDestroy empty them.
UIEquipsSynthesis::CellHandle UIEquipsSynthesis::UIEEIS_PointA;
UIEquipsSynthesis::CellHandle UIEquipsSynthesis::UIEEIS_PointB;
UIEquipsSynthesis::CellHandle UIEquipsSynthesis::UIEEIS_PointC;
engine::Event<int, UIEquipsSynthesis::CellHandle> UIEquipsSynthesis::ActionAddUIEEIS;
engine::Event<int, UIEquipsSynthesis::CellHandle> UIEquipsSynthesis::ActionCancelUIEEIS;

namespace synthesis_screen {

// Returns a reference so the caller can fill the slot. Every value other than 0 and 1 lands on the
// third slot, so the range has to be checked beforehand, as SlotCell does.
UIEquipsSynthesis::CellHandle& Slot(int point) {
    switch (point) {
    case 0: return UIEquipsSynthesis::UIEEIS_PointA;
    case 1: return UIEquipsSynthesis::UIEEIS_PointB;
    default: return UIEquipsSynthesis::UIEEIS_PointC;
    }
}

// A cell whose object is on its way out no longer holds a slot.
UIEquipsEntityInSynthesis* LiveCell(const UIEquipsSynthesis::CellHandle& handle) {
    UIEquipsEntityInSynthesis* cell = handle.Get();
    if (!cell || !cell->IsAlive() || cell->GetGameObject().DestroyRequested()) return nullptr;
    return cell;
}

// Gives the next step up, or nothing for Epic. The final return covers a value outside the listed
// ones, and the merge leaves the quality alone whenever nothing comes back.
std::optional<EquipLevelType> NextQuality(EquipLevelType quality) {
    switch (quality) {
    case EquipLevelType::Common: return EquipLevelType::Rare;
    case EquipLevelType::Rare: return EquipLevelType::Legend;
    case EquipLevelType::Legend: return EquipLevelType::Epic;
    case EquipLevelType::Epic: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace synthesis_screen

bool UIEquipsSynthesis::IsUniformType(const Equip& equipA, const Equip& equipB) {
    const std::optional<EquipType> typeA = ParseEquipType(equipA.m_EquipType);
    const std::optional<EquipLevelType> qualityA = ParseEquipLevelType(equipA.m_EquipLevelType);
    // The tests on typeA and qualityA matter because two empty optionals compare equal. Without
    // them, two items of unknown type or quality would count as a match.
    return typeA && qualityA && typeA == ParseEquipType(equipB.m_EquipType) &&
           qualityA == ParseEquipLevelType(equipB.m_EquipLevelType);
}

UIEquipsEntityInSynthesis* UIEquipsSynthesis::SlotCell(int point) {
    if (point < 0 || point > 2) return nullptr;
    return synthesis_screen::LiveCell(synthesis_screen::Slot(point));
}

void UIEquipsSynthesis::ClearSlots() {
    UIEEIS_PointA.Reset();
    UIEEIS_PointB.Reset();
    UIEEIS_PointC.Reset();
}

// The first slot accepts any item, and the others accept only a match for it. The lowest free slot
// is used, so after the second slot is emptied the next item goes there even if the third is
// filled. The function does not look for the cell in the other slots, so the caller must not pass
// one that is already placed.
bool UIEquipsSynthesis::AddOneEquipEntity(UIEquipsEntityInSynthesis* UIEEIS) {
    if (!UIEEIS || !UIEEIS->equip()) return false;
    int point = 0;
    if (UIEquipsEntityInSynthesis* first = SlotCell(0)) {
        if (!first->equip() || !IsUniformType(*UIEEIS->equip(), *first->equip())) return false;
        if (!SlotCell(1)) point = 1;
        else if (!SlotCell(2)) point = 2;
        else return false;
    }
    // The slot is written before the event, because the handler for slot 0 reads it back through
    // SlotCell to learn what the other cells must match.
    synthesis_screen::Slot(point) = UIEEIS;
    ActionAddUIEEIS.Raise(point, UIEEIS);
    return true;
}

void UIEquipsSynthesis::CancelOneEquip(UIEquipsEntityInSynthesis* UIEEIS) {
    if (!UIEEIS) return;
    for (int point = 0; point < 3; ++point)
        if (SlotCell(point) == UIEEIS) {
            // The slot is still filled when the event is raised, and the screen's CancelEquip
            // handler is what empties it. A cell that sits in no slot raises nothing.
            ActionCancelUIEEIS.Raise(point, UIEEIS);
            return;
        }
}

// The slots are emptied before the grid is built, since new cells are marked against whatever the
// first slot holds.
void UIEquipsSynthesis::Awake() {
    ClearSlots();
    HideAllSlotViews();
    m_addSubscription = ActionAddUIEEIS.Subscribe(this, &UIEquipsSynthesis::AddEquip);
    // CancelEquip has two overloads, and the cast selects the one with the event's signature.
    m_cancelSubscription = ActionCancelUIEEIS.Subscribe(
        this, static_cast<void (UIEquipsSynthesis::*)(int, CellHandle)>(&UIEquipsSynthesis::CancelEquip));
    UpdateUIEquipsDate();
}

void UIEquipsSynthesis::OnEnable() { m_placement.OnShown(*this); }

// Runs every frame to follow the scroll position, creating cells as their rows come near.
void UIEquipsSynthesis::Update() { MakeVisibleCells(); }

void UIEquipsSynthesis::OnDestroy() {
    // The handlers are detached first, so no event reaches this screen once its teardown has
    // begun.
    m_addSubscription.Reset();
    m_cancelSubscription.Reset();
    ClearSlots();
}

void UIEquipsSynthesis::ShowSlotView(int point, bool shown) {
    const engine::Handle<engine::RawImage>* backs[] = {&RawImageBGPointA, &RawImageBGPointB, &RawImageBGPointC};
    // A point outside 0 to 2 is ignored, which also guards the array access below.
    if (point < 0 || point > 2) return;
    if (engine::RawImage* back = backs[point]->Get()) back->GetGameObject().SetActive(shown);
}

void UIEquipsSynthesis::HideAllSlotViews() {
    for (int point = 0; point < 3; ++point) ShowSlotView(point, false);
    if (engine::GameObject* panel = EquipsSynthesisUI.Get()) panel->SetActive(false);
}

void UIEquipsSynthesis::AddEquip(int point, CellHandle UIEEIS) {
    // The event carries a handle, so the cell is checked again before its item is read.
    UIEquipsEntityInSynthesis* cell = synthesis_screen::LiveCell(UIEEIS);
    if (!cell || !cell->equip() || point < 0 || point > 2) return;
    const Equip& item = *cell->equip();
    const engine::Handle<engine::RawImage>* backs[] = {&RawImageBGPointA, &RawImageBGPointB, &RawImageBGPointC};
    const engine::Handle<engine::RawImage>* icons[] = {&RawImageIconPointA, &RawImageIconPointB, &RawImageIconPointC};
    const engine::Handle<engine::Text>* levels[] = {&TextLevelPointA, &TextLevelPointB, &TextLevelPointC};
    if (engine::RawImage* back = backs[point]->Get()) back->texture = LoadEquipBackground(item);
    if (engine::RawImage* icon = icons[point]->Get()) icon->texture = LoadEquipIcon(item);
    if (engine::Text* level = levels[point]->Get()) level->SetText("LV." + std::to_string(item.Level + 1));
    ShowSlotView(point, true);
    if (point == 2)
        if (engine::GameObject* panel = EquipsSynthesisUI.Get()) panel->SetActive(true);
    // Only the first pick sets what the rest must match, so only then is the whole grid marked.
    if (point == 0) UpdateState();
}

// The second and third slots are emptied alone. The first one defines the match, so removing it
// empties all three and returns the grid to its unpicked state.
void UIEquipsSynthesis::CancelEquip(int point, CellHandle) {
    switch (point) {
    case 2:
        UIEEIS_PointC.Reset();
        ShowSlotView(2, false);
        break;
    case 1:
        UIEEIS_PointB.Reset();
        ShowSlotView(1, false);
        break;
    case 0:
        ClearSlots();
        for (int p = 0; p < 3; ++p) ShowSlotView(p, false);
        InitState();
        break;
    default: return;
    }
    // Fewer than three items remain after any removal, so the merge panel is hidden in every
    // handled case.
    if (engine::GameObject* panel = EquipsSynthesisUI.Get()) panel->SetActive(false);
}

void UIEquipsSynthesis::CancelEquip(int point) {
    // Goes through the cell's own tap, so its selected state and the slot change together. An
    // empty slot does nothing.
    if (UIEquipsEntityInSynthesis* cell = SlotCell(point)) cell->ButtonClick();
}

void UIEquipsSynthesis::UpdateState() {
    if (engine::Text* hint = TextUserInfo.Get()) hint->SetText(kMatchHint);
    UIEquipsEntityInSynthesis* first = SlotCell(0);
    if (!first || !first->equip()) return;
    // Held by value: a cell below may be the first one itself.
    const Equip item = *first->equip();
    // Covers every cell made so far, including those resting inactive. Places without a cell hold
    // null handles, and MakeVisibleCells marks their cells when it creates them.
    for (const auto& object : UIEquipsInPack)
        if (engine::GameObject* o = object.Get())
            if (auto* cell = o->GetComponent<UIEquipsEntityInSynthesis>()) cell->UpdateState(item);
}

void UIEquipsSynthesis::InitState() {
    if (engine::Text* hint = TextUserInfo.Get()) hint->SetText(kFirstHint);
    for (const auto& object : UIEquipsInPack)
        if (engine::GameObject* o = object.Get())
            if (auto* cell = o->GetComponent<UIEquipsEntityInSynthesis>()) cell->InitState();
}

// The survivor starts as a copy of the first item, so it keeps that item's ID. It takes the next
// quality and the highest level of the three: Common items with Level 2, 5 and 3 become a Rare one
// with Level 5, shown as 6.
void UIEquipsSynthesis::DoEquipsSynthesis() {
    UIEquipsEntityInSynthesis* cells[] = {SlotCell(0), SlotCell(1), SlotCell(2)};
    for (UIEquipsEntityInSynthesis* cell : cells)
        if (!cell || !cell->equip()) {
            engine::Log::Warning("UIEquipsSynthesis: the merge needs three placed items; nothing merged");
            return;
        }
    Equip survivor = *cells[0]->equip();
    if (const std::optional<EquipLevelType> quality = ParseEquipLevelType(survivor.m_EquipLevelType))
        if (const std::optional<EquipLevelType> next = synthesis_screen::NextQuality(*quality))
            survivor.m_EquipLevelType = std::string(EquipLevelTypeName(*next));
    survivor.Level = std::max({cells[0]->equip()->Level, cells[1]->equip()->Level, cells[2]->equip()->Level});

    // One store call updates the survivor and names the two items it uses up. It must come before
    // the slots are emptied, because the IDs are read from the placed cells.
    const bool merged = ReadWriteEquipsData::MergeEquipsWhithUpdat(survivor, cells[1]->equip()->ID, cells[2]->equip()->ID);
    if (merged) {
        if (engine::GameObject* dialog = DialogAlert::GetCustomUI(kResultTemplate)) {
            if (auto* result = dialog->GetComponent<DialogTexture>())
                result->AddInfo(EquipTitle(survivor), LoadEquipIcon(survivor), LoadEquipBackground(survivor));
            else
                engine::Log::Warning("UIEquipsSynthesis: \"", kResultTemplate, "\" has no DialogTexture");
        }
        SoundEmitter::PlayAudioClipSound(kMergeSound);
    } else {
        // The store logged why; the items are as they were.
        DialogAlert::AddAlertDialog(kMergeFailedToast);
    }
    // Success and failure both end here with empty slots and a fresh grid, since the rebuild
    // destroys the cells the slots point at.
    ClearSlots();
    HideAllSlotViews();
    UpdateUIEquipsDate();
    // Raised last, when the store and this screen are already up to date.
    if (merged) UIEquips::ActionUpdateEquipsUI.Raise();
}

void UIEquipsSynthesis::ClearGrid() {
    for (const auto& object : UIEquipsInPack)
        if (engine::GameObject* o = object.Get()) engine::Destroy(o);
    // Both lists are cleared together because the same index means the same place in each.
    UIEquipsInPack.clear();
    m_places.clear();
}

void UIEquipsSynthesis::UpdateUIEquipsDate() {
    ClearGrid();
    ReportEquipProblems();
    for (const std::shared_ptr<Equip>& item : ReadWriteEquipsData::GetEquipsDataCopy()) m_places.push_back(item);
    // At least one column, as the count is divided by it here and in MakeVisibleCells.
    m_columns = std::max(1, UIEquips::PackLineCount());
    size_t count = std::max(m_places.size(), static_cast<size_t>(UIEquips::kMinPackCells));
    // Rounds up to whole rows: 17 places in 5 columns become (17 + 4) / 5 * 5 = 20. The added
    // places hold null items and are drawn as empty cells.
    count = (count + m_columns - 1) / m_columns * m_columns;
    m_places.resize(count);
    // Filled with null handles, which mark places whose cell has not been created yet.
    UIEquipsInPack.resize(count);
    const int rows = static_cast<int>(count) / m_columns;

    if (BScroll* scroll = Scroll()) {
        // The cells spread over the pack's width; where they do not fit at their
        // drawn size they shrink, keeping the narrowest gap. The row pitch stays.
        const engine::Transform* mask = scroll->GetTransform().Parent();
        const auto* maskRect = mask ? mask->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
        const float maskWidth = maskRect ? maskRect->Rect().width : 0;
        const float cols = static_cast<float>(m_columns), width = scroll->itemSize.x;
        // The spare width is shared among the gaps, including one at each edge. A mask 1000 wide
        // with four cells of 200 leaves 200 for five gaps, so 40 each.
        const float spread = (maskWidth - cols * width) / (cols + 1);
        if (maskWidth <= 0) {
            m_cellScale = 1;
        } else if (spread >= kMinColumnGap) {
            m_cellScale = 1;
            scroll->colSpace = spread;
        } else {
            // Solves for the scale at which the cells and the narrowest gaps fill the mask. If
            // that gap were 10, five cells of 200 in 1000 would give (1000 - 60) / 1000 = 0.94.
            // The floor of 0.1 keeps the scale positive on a very narrow mask.
            m_cellScale = std::max(0.1f, (maskWidth - (cols + 1) * kMinColumnGap) / (cols * width));
            scroll->colSpace = kMinColumnGap;
        }
        scroll->colCount = m_columns;
        // Uses the scaled height, so cell plus gap still equals kPackRowHeight. MakeVisibleCells
        // relies on that pitch to turn the scroll offset into rows.
        scroll->rowSpace = UIEquips::kPackRowHeight - scroll->itemSize.y * m_cellScale;
    }
    if (engine::RectTransform* content = RectTransformContent.Get())
        content->SetSizeDelta({UIEquips::kPackContentWidthOffset, rows * UIEquips::kPackRowHeight + UIEquips::kPackContentMargin});
    // Fills the visible rows at once, without waiting for the next Update.
    MakeVisibleCells();
}

// A null item is valid and gives an empty cell. An object without the cell component is still
// returned, so its place counts as made and is not tried again on each frame.
engine::GameObject* UIEquipsSynthesis::CreatUIEquipInSynthesis(std::shared_ptr<const Equip> equip) {
    engine::RectTransform* content = RectTransformContent.Get();
    engine::GameObject* object = engine::Resources::Instantiate(kCellTemplate, content ? &content->GetTransform() : nullptr);
    if (!object) return nullptr;
    if (auto* cell = object->GetComponent<UIEquipsEntityInSynthesis>()) cell->UpdateData(std::move(equip));
    else engine::Log::Warning("UIEquipsSynthesis: \"", kCellTemplate, "\" has no UIEquipsEntityInSynthesis");
    return object;
}

void UIEquipsSynthesis::CloseUI() {
    SoundEmitter::PlayAudioClipSound("button");
    // Destroying the object leads to OnDestroy, which detaches the handlers and empties the slots.
    engine::Destroy(&GetGameObject());
}

BScroll* UIEquipsSynthesis::Scroll() const {
    engine::RectTransform* content = RectTransformContent.Get();
    return content ? content->GetGameObject().GetComponent<BScroll>() : nullptr;
}

// Counts the cells that exist now, which can be fewer than the places in the grid.
int UIEquipsSynthesis::MadeCellCount() const {
    return static_cast<int>(std::count_if(UIEquipsInPack.begin(), UIEquipsInPack.end(),
                                          [](const engine::Handle<engine::GameObject>& h) { return h.Get() != nullptr; }));
}

void UIEquipsSynthesis::MakeVisibleCells() {
    BScroll* scroll = Scroll();
    // An empty list also means the column count may not have been set yet, so this return protects
    // the division below.
    if (m_places.empty() || !scroll) return;
    const int rows = static_cast<int>(m_places.size()) / m_columns;
    const float pitch = UIEquips::kPackRowHeight;
    const float offset = scroll->GetTransform().LocalPosition().y;
    const engine::Transform* mask = scroll->GetTransform().Parent();
    const auto* maskRect = mask ? mask->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
    const float view = maskRect ? maskRect->Rect().height : 0;
    // One row of slack each way, so a fling never shows a gap before the next frame fills it.
    const int firstRow = std::max(0, static_cast<int>(std::floor(offset / pitch)) - 1);
    const int lastRow = std::min(rows - 1, static_cast<int>(std::floor((offset + view) / pitch)) + 1);

    UIEquipsEntityInSynthesis* first = SlotCell(0);
    const std::shared_ptr<const Equip> firstItem = first ? first->equip() : nullptr;
    // Only the new cells go to the layout; the ones made before keep their places.
    std::vector<engine::Transform*> made;
    for (int row = 0; row < rows; ++row) {
        const bool near = row >= firstRow && row <= lastRow;
        for (int col = 0; col < m_columns; ++col) {
            const size_t index = static_cast<size_t>(row * m_columns + col);
            engine::GameObject* object = UIEquipsInPack[index].Get();
            // Rows out of view rest inactive, so the interface skips them; a cell keeps its state meanwhile.
            if (object) {
                // The state is compared first, so a grid at rest makes no activation calls.
                if (object->ActiveSelf() != near) object->SetActive(near);
                continue;
            }
            if (!near) continue;
            object = CreatUIEquipInSynthesis(m_places[index]);
            if (!object) return;
            UIEquipsInPack[index] = object;
            // Sized to the whole grid on the first new cell, so an index in it is a place in the
            // grid and the entries for older cells stay null.
            if (made.empty()) made.assign(UIEquipsInPack.size(), nullptr);
            made[index] = &object->GetTransform();
            // A cell made after the first pick takes the state the others got then.
            if (firstItem)
                if (auto* cell = object->GetComponent<UIEquipsEntityInSynthesis>()) cell->UpdateState(*firstItem);
        }
    }
    // Skipped when nothing was created, so a frame without new rows causes no layout.
    if (!made.empty()) scroll->SetPos(made, {m_cellScale, m_cellScale, 1});
}

} // namespace game
