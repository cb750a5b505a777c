/*
 * Draws the three equipped items with their summed statistics and a recycled grid of the remaining
 * ones. Raising ActionUpdateEquipsUI leads to UpdateUIEquipsDate, which reads the stored records,
 * fills the slot cells and texts, rebuilds m_packEntries and has BuildPackCells make a limited
 * pool of cell objects. Update then follows the scroll offset through PlacePackRows, which refills
 * pooled rows in place. m_packEntries, m_viewSize and m_poolRows must agree: the entries are
 * padded to whole rows before the pool is sized, and the view size is stored before cells are
 * placed.
 */
#include "game/equipment/UIEquips.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/App.h"
#include "game/audio/SoundEmitter.h"
#include "game/equipment/EquipData.h"
#include "game/equipment/EquipFixedProperty.h"
#include "game/equipment/EquipShow.h"
#include "game/equipment/EquipsUiBits.h"
#include "game/equipment/ReadWriteEquipsData.h"
#include "game/equipment/UIEquipsEntityInPack.h"
#include "game/progress/CurrencyWidgetBar.h"
#include "game/screens/DialogAlert.h"
#include "game/toolkit/BScroll.h"

namespace game {

engine::Event<> UIEquips::ActionUpdateEquipsUI;
engine::Event<> UIEquips::ActionUpdateEquipsModels;
int UIEquips::packLineCount = -1;
const std::map<std::string, std::string> UIEquips::EquipLevelTypeName{
    {"Common", "普通"}, {"Rare", "稀有"}, {"Legend", "传说"}, {"Epic", "史诗"}};

// The first result is kept, so a later change of screen size does not alter the column count. A
// 1080 by 2400 screen has ratio 2.22 and gets 4 columns; 1080 by 1920 is 1.777, just under 1.78,
// and gets 5. A zero width falls back to 16:9, which also gives 5.
int UIEquips::PackLineCount() {
    if (packLineCount > 0) return packLineCount;
    const int width = engine::App::ScreenWidth(), height = engine::App::ScreenHeight();
    const float ratio = width > 0 ? static_cast<float>(height) / static_cast<float>(width) : 16.0f / 9.0f;
    packLineCount = ratio >= 1.78f ? 4 : ratio >= 1.34f ? 5 : 6;
    return packLineCount;
}

// All checks come before the store, so a refusal leaves the slot as it was and raises nothing. The
// body test must agree on both sides: a body is refused in slots 0 and 2, and anything else is
// refused in slot 1. The event follows the store so that listeners read the new item.
bool UIEquips::SetEquipInuse(int point, const Equip& equip) {
    const std::optional<EquipType> type = ParseEquipType(equip.m_EquipType);
    if (!type || point < 0 || point > 2) return false;
    const bool wantsBody = point == EquipData::kBodySlot;
    if (wantsBody != (*type == EquipType::MotorcycleBody)) return false;
    EquipData::SetEquip(point, equip.ID);
    ActionUpdateEquipsUI.Raise();
    return true;
}

namespace {

// Room above the first pack row inside the content (the other half of the 30 margin is below the last).
constexpr float kEquipsPackTopMargin = 15;
// Rows with cell objects beyond those the view shows: one above, one below, one for a part row.
constexpr int kEquipsPackSpareRows = 3;

// An empty slot, or an item of another kind than the slot shows, gives the empty picture, for
// example "Equips/MotorcycleWheel_-1".
std::string PreviewPicturePath(const std::shared_ptr<Equip>& item, EquipType kind) {
    const std::string prefix = kind == EquipType::MotorcycleBody ? "Equips/MotorcycleBody_" : "Equips/MotorcycleWheel_";
    if (!item || ParseEquipType(item->m_EquipType) != kind) return prefix + "-1";
    // A number outside the catalogue shows the empty picture rather than asking for one that is not there.
    return EquipIconPathShown(*item);
}

} // namespace

// Negative ids stand for no item, so a record with a negative ID never matches an empty slot. The
// copy keeps callers from changing the stored record through the result. Slot numbers other than 0
// and 1 read the front wheel.
std::shared_ptr<Equip> UIEquips::EquippedItem(int slot) {
    const int id = slot == 0 ? EquipData::EquipBackWheelID() : slot == 1 ? EquipData::EquipBodyID() : EquipData::EquipFrontWheelID();
    for (const std::shared_ptr<Equip>& record : ReadWriteEquipsData::Equips)
        if (record && record->ID >= 0 && record->ID == id) return std::make_shared<Equip>(*record);
    // With no records loaded at all, any stored id would look missing, so nothing is reported
    // then.
    if (id >= 0 && !ReadWriteEquipsData::Equips.empty()) ReportMissingEquipped(slot, id);
    return nullptr;
}

void UIEquips::Awake() {
    m_updateUI = ActionUpdateEquipsUI.Subscribe(this, &UIEquips::UpdateUIEquipsDate);
    if (engine::RectTransform* slot = GoldWidgetSlot.Get()) (void)PlaceCurrencyWidget(slot->GetTransform(), "UIElementGold", {0, 0});
}

// Placement runs on each enable, but the scrollbar reset and the first fill happen once. That fill
// comes through the event, so the subscription made in Awake must already exist.
void UIEquips::OnEnable() {
    m_placement.OnShown(*this);
    if (m_shown) return;
    m_shown = true;
    if (engine::Scrollbar* bar = m_Scrollbar.Get()) bar->SetValue(1);
    ActionUpdateEquipsUI.Raise();
}

// The subscription is dropped before the models event goes out, so this dying screen no longer
// answers refresh requests.
void UIEquips::OnDestroy() {
    m_updateUI.Reset();
    ActionUpdateEquipsModels.Raise();
}

// Refreshes the whole screen from the stored data, slots first and then the pack. It ends by
// scrolling to the top, so a raise of the event while the player is partway down the pack loses
// that position.
void UIEquips::UpdateUIEquipsDate() {
    ReportEquipProblems();
    const std::shared_ptr<Equip> back = EquippedItem(0), body = EquippedItem(1), front = EquippedItem(2);
    if (auto* cell = UIEquipsEntityInPack_Back.Get()) cell->UpdateData(back, 0);
    if (auto* cell = UIEquipsEntityInPack_Body.Get()) cell->UpdateData(body, 1);
    if (auto* cell = UIEquipsEntityInPack_Front.Get()) cell->UpdateData(front, 2);

    auto picture = [](const std::string& path) { return engine::Resources::Load<engine::Texture>(path); };
    equips_ui::SetPicture(RawImageWheelBack, picture(PreviewPicturePath(back, EquipType::MotorcycleWheel)));
    equips_ui::SetPicture(RawImageBody, picture(PreviewPicturePath(body, EquipType::MotorcycleBody)));
    equips_ui::SetPicture(RawImageWheelFront, picture(PreviewPicturePath(front, EquipType::MotorcycleWheel)));
    equips_ui::SetTextOf(TextEquipsTitleName, body ? body->Name : std::string());

    float cruise = 0, top = 0, agility = 0, stamina = 0;
    for (const std::shared_ptr<Equip>& item : {back, body, front}) {
        if (!item) continue;
        cruise += EquipFixedProperty::GetCruiseSpeed(item);
        top += EquipFixedProperty::GetMaxSpeed(item);
        agility += EquipFixedProperty::GetAgility(item);
        stamina += EquipFixedProperty::GetResistance(item);
    }
    // A zero sum leaves its line as it was.
    if (cruise > 0) equips_ui::SetTextOf(TextPropertyA, "巡航时速: " + equips_ui::KmhText(cruise) + "公里/小时");
    // The top speed sum is an addition to the cruise speed, not a full speed: sums of 20 and 5
    // show the text for 25.
    if (top > 0) equips_ui::SetTextOf(TextPropertyB, "最大时速: " + equips_ui::KmhText(cruise + top) + "公里/小时");
    if (agility > 0) equips_ui::SetTextOf(TextPropertyC, "敏捷: +" + equips_ui::WholeText(agility) + "%");
    if (stamina > 0) equips_ui::SetTextOf(TextPropertyD, "耐力: +" + equips_ui::WholeText(stamina) + "%");
    // Unlike the sums above, this text is written even when empty, so traits of an item taken off
    // disappear.
    std::string traits;
    if (EquipFixedProperty::GetInvincible(back.get(), body.get(), front.get()))
        traits = EquipFixedProperty::PropertyInvincibleNames;
    if (EquipFixedProperty::GetExcited(back.get(), body.get(), front.get()))
        traits += "\n" + std::string(EquipFixedProperty::PropertyExcitedNames);
    equips_ui::SetTextOf(TextPropertyEpic, traits);

    // Equipped items are left out because the slot cells already show them. The entries are
    // copies, so cells never hold the stored records themselves.
    m_packEntries.clear();
    for (const std::shared_ptr<Equip>& record : ReadWriteEquipsData::GetEquipsDataCopy())
        if (record && !EquipData::IsInUse(record->ID)) m_packEntries.push_back(std::make_shared<Equip>(*record));
    const size_t perRow = static_cast<size_t>(PackLineCount());
    // Pads with null entries, which cells draw as empty. The minimum is applied before rounding
    // because 20 is not a multiple of 6: with 6 columns, 3 items become 20 and then 24 entries, or
    // 4 full rows. With 4 columns, 23 items become 24.
    if (m_packEntries.size() < static_cast<size_t>(kMinPackCells)) m_packEntries.resize(kMinPackCells);
    m_packEntries.resize((m_packEntries.size() + perRow - 1) / perRow * perRow);
    if (engine::RectTransform* content = RectTransformContent.Get())
        content->SetSizeDelta({kPackContentWidthOffset, static_cast<float>(PackRows()) * kPackRowHeight + kPackContentMargin});
    // The pool must exist before SetPackScroll, which refills it for the rows at the top. Building
    // first also gives the scroller its new end limit before it is moved.
    BuildPackCells();
    SetPackScroll(0);
    if (engine::Scrollbar* bar = m_Scrollbar.Get()) bar->SetValue(1);
}

// Exact only because UpdateUIEquipsDate pads the entries to whole rows; before the first refresh
// it is 0.
int UIEquips::PackRows() const { return static_cast<int>(m_packEntries.size()) / PackLineCount(); }

// The view is the content's parent. A missing content, parent or rect gives a zero size, which
// BuildPackCells turns into a pool of just the spare rows.
engine::Vector2 UIEquips::PackViewSize() const {
    engine::RectTransform* content = RectTransformContent.Get();
    engine::Transform* view = content ? content->GetTransform().Parent() : nullptr;
    auto* rect = view ? view->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->Rect().Size() : engine::Vector2{};
}

float UIEquips::PackScroll() const {
    engine::RectTransform* content = RectTransformContent.Get();
    return content ? content->GetTransform().LocalPosition().y : 0;
}

// The offset is not clamped here; PlacePackRows limits the rows it picks instead. Placing at once
// keeps the cells in step without waiting for the next Update.
void UIEquips::SetPackScroll(float offset) {
    engine::RectTransform* content = RectTransformContent.Get();
    if (!content) return;
    if (auto* scroll = content->GetComponent<BScroll>()) scroll->LocateToPoxY(offset);
    else {
        engine::Vector3 p = content->GetTransform().LocalPosition();
        content->GetTransform().SetLocalPosition({p.x, offset, p.z});
    }
    PlacePackRows(false);
}

engine::GameObject* UIEquips::CreatUIEquipInPack(std::shared_ptr<Equip> equip) {
    engine::RectTransform* content = RectTransformContent.Get();
    engine::GameObject* cell = engine::Resources::Instantiate(kCellTemplate, content ? &content->GetTransform() : nullptr, false);
    if (!cell) return nullptr; // the loader has said why
    if (auto* view = cell->GetComponent<UIEquipsEntityInPack>()) view->UpdateData(std::move(equip), UIEquipsEntityInPack::kPackPoint);
    return cell;
}

// Replaces all cell objects. A view 1000 high needs ceil(1000 / 259) = 4 rows, so the pool has 7
// rows, or fewer if the pack itself is shorter. That cap also keeps the creation loop inside
// m_packEntries.
void UIEquips::BuildPackCells() {
    for (auto& cell : UIEquipsInPack)
        if (engine::GameObject* o = cell.Get()) engine::Destroy(o);
    UIEquipsInPack.clear();
    m_viewSize = PackViewSize();
    const int perRow = PackLineCount(), rows = PackRows();
    const int viewRows = static_cast<int>(std::ceil(m_viewSize.y / kPackRowHeight));
    m_poolRows = std::min(rows, viewRows + kEquipsPackSpareRows);
    m_poolRowShown.assign(static_cast<size_t>(m_poolRows), -1);
    if (engine::RectTransform* content = RectTransformContent.Get())
        if (auto* scroll = content->GetComponent<BScroll>()) {
            scroll->type = BScroll::Type::FreeVertical;
            // The scroll distance is content height less view height: 5 rows make 5 * 259 + 30 =
            // 1325, so a view of 1000 can move 325. It is negative when everything fits.
            scroll->endLimit = static_cast<float>(rows) * kPackRowHeight + kPackContentMargin - m_viewSize.y;
        }
    for (int i = 0; i < m_poolRows * perRow; ++i)
        if (engine::GameObject* cell = CreatUIEquipInPack(m_packEntries[static_cast<size_t>(i)])) UIEquipsInPack.emplace_back(cell);
    // Forced, since new cells still need their positions even though they already carry an item.
    PlacePackRows(true);
}

// Positions are measured from the centre. With a usable width of 1080 and 4 columns the pitch is
// 270, so column 0 sits at -405 and column 3 at 405. Index 9 is row 2, column 1. m_viewSize must
// be current, as both coordinates come from it.
void UIEquips::FillPackCell(engine::GameObject& cell, int index) {
    const int perRow = PackLineCount();
    const float width = m_viewSize.x + kPackContentWidthOffset, pitch = width / static_cast<float>(perRow);
    const int row = index / perRow, col = index % perRow;
    if (auto* rect = cell.GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition({-width / 2 + pitch * (static_cast<float>(col) + 0.5f),
                                   m_viewSize.y / 2 - kEquipsPackTopMargin - kPackRowHeight * (static_cast<float>(row) + 0.5f)});
    cell.SetName(kCellTemplate);
    if (auto* view = cell.GetComponent<UIEquipsEntityInPack>())
        view->UpdateData(m_packEntries[static_cast<size_t>(index)], UIEquipsEntityInPack::kPackPoint);
}

void UIEquips::PlacePackRows(bool force) {
    if (m_poolRows <= 0) return;
    const int perRow = PackLineCount(), rows = PackRows();
    const int firstVisible = static_cast<int>(std::floor((PackScroll() - kEquipsPackTopMargin) / kPackRowHeight));
    // Starts one row above the first visible one. The upper bound cannot be negative, because the
    // pool is never larger than the pack, and it keeps the last pooled row inside the entries.
    const int first = std::clamp(firstVisible - 1, 0, rows - m_poolRows);
    for (int row = first; row < first + m_poolRows; ++row) {
        // The modulo gives a row the same pooled place while it stays in the window. With 7 pooled
        // rows, moving from rows 2..8 to 3..9 refills just place 2, which held row 2 and now takes
        // row 9.
        const int pooled = row % m_poolRows;
        if (!force && m_poolRowShown[static_cast<size_t>(pooled)] == row) continue;
        m_poolRowShown[static_cast<size_t>(pooled)] = row;
        for (int col = 0; col < perRow; ++col) {
            const size_t at = static_cast<size_t>(pooled * perRow + col);
            engine::GameObject* cell = at < UIEquipsInPack.size() ? UIEquipsInPack[at].Get() : nullptr;
            if (cell) FillPackCell(*cell, row * perRow + col);
        }
    }
}

// The handle size is the visible share of the content, never under 0.1: a view of 1000 with 325 to
// scroll gives 0.75. The value runs backwards, 1 at the top and 0 at the end, and is set without
// notifying so that following the scroll does not trigger the bar's listeners.
void UIEquips::ShowScrollbar() {
    engine::Scrollbar* bar = m_Scrollbar.Get();
    if (!bar) return;
    const float range = static_cast<float>(PackRows()) * kPackRowHeight + kPackContentMargin - m_viewSize.y;
    bar->SetSize(range > 0 ? std::clamp(m_viewSize.y / (range + m_viewSize.y), 0.1f, 1.0f) : 1.0f);
    bar->SetValueWithoutNotify(range > 0 ? std::clamp(1 - PackScroll() / range, 0.0f, 1.0f) : 1.0f);
}

void UIEquips::Update() {
    // A pop-up over this screen has the finger: the pack behind it stays put.
    if (engine::RectTransform* content = RectTransformContent.Get())
        if (auto* scroll = content->GetComponent<BScroll>()) {
            engine::Transform* layer = GetTransform().Parent();
            bool onTop = true;
            // Walks the siblings from last to first and stops at this screen, so just those after
            // it count as covering it. Toasts, hidden objects and objects about to be destroyed do
            // not lock the pack.
            if (layer)
                for (auto it = layer->Children().rbegin(); it != layer->Children().rend(); ++it) {
                    engine::GameObject& o = (*it)->GetGameObject();
                    if (&o == &GetGameObject()) break;
                    if (!o.DestroyRequested() && o.ActiveSelf() && o.Name() != DialogAlert::kToastTemplate) {
                        onTop = false;
                        break;
                    }
                }
            scroll->Lock(!onTop);
            // Only a drag that starts on the pack scrolls it, not one over the bike or the slots.
            engine::Transform* view = content->GetTransform().Parent();
            auto* viewRect = view ? view->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
            const float screenHeight = static_cast<float>(engine::App::ScreenHeight());
            if (viewRect && screenHeight > 0) {
                const engine::Rect bounds = viewRect->ScreenBounds();
                // Touch limits are fractions of the screen height: a view from 480 to 1680 on a
                // 2400 high screen gives 0.2 and 0.7.
                scroll->touchLimitB = std::max(bounds.y / screenHeight, 0.0f);
                scroll->touchLimitT = std::min((bounds.y + bounds.height) / screenHeight, 1.0f);
            }
        }
    const engine::Vector2 view = PackViewSize();
    // A resized view changes both the pool size and the cell positions, so the pool is rebuilt;
    // otherwise rows are refilled only if the scroll moved them.
    if (view.x != m_viewSize.x || view.y != m_viewSize.y) BuildPackCells();
    else PlacePackRows(false);
    ShowScrollbar();
}

// Destroying the object also leads to OnDestroy, which tells the models to update.
void UIEquips::CloseUI() {
    SoundEmitter::PlayAudioClipSound("button");
    engine::Destroy(&GetGameObject());
}

void UIEquips::OpenUIEquipsSynthesis() {
    DialogAlert::AddCustomUI("UIEquipsSynthesis");
}

// Refreshes this screen directly instead of raising the event, so other listeners are not told of
// the new order.
void UIEquips::ClearUpEquipPack() {
    ReadWriteEquipsData::SortEquips();
    UpdateUIEquipsDate();
}

} // namespace game
