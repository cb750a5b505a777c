// The synthesis screen driven through its real widgets: taps on grid cells,
// slot views and the merge button, with the inventory file underneath.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "engine/audio/RecordingHapticsBackend.h"
#include "engine/ui/Text.h"
#include "game/equipment/UIEquipsEntityInSynthesis.h"
#include "game/equipment/UIEquipsSynthesis.h"
#include "game/scenes/DesktopKeys.h"
#include "game/screens/DialogTexture.h"
#include "game/screens/DialogWarning.h"
#include "game/screens/UIImageShake.h"
#include "game/toolkit/BScroll.h"
#include "game/toolkit/ToolkitUiTypes.h"
#include "tests/equipment/EquipScreensTestSupport.h"

namespace equip_screens_test {
namespace {

using game::UIEquipsEntityInSynthesis;
using game::UIEquipsSynthesis;
using Q = EquipLevelType;

// While alive, any file write past a few bytes fails (root ignores file modes, not this limit).
class FileWritesFail {
public:
    // The signal has to be ignored before the limit drops: passing RLIMIT_FSIZE raises SIGXFSZ,
    // whose default action ends the process. Ignored, the write returns an error the game code can
    // handle.
    FileWritesFail() {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // Starting from a copy keeps rlim_max as it was. Only the soft limit is lowered, and a
        // process may raise that again up to the hard limit without privileges, which the
        // destructor depends on.
        rlimit tight = m_old;
        // The limit is a file size in bytes, so a write can still fill a file up to byte 8 before
        // failing. It holds for the whole process, not for one file.
        tight.rlim_cur = 8;
        ::setrlimit(RLIMIT_FSIZE, &tight);
    }
    // Undoes the constructor in reverse order. The limit goes back while SIGXFSZ is still ignored,
    // so at no point can the tight limit meet the old handler.
    ~FileWritesFail() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

// Counts captured lines, not occurrences: each warning whose text contains the fragment adds 1
// however often it appears there. Other log levels are left out.
int WarningsWith(const LogCapture& log, const std::string& fragment) {
    int count = 0;
    for (const auto& line : log.Lines()) count += line.level == LogLevel::Warning && line.text.find(fragment) != std::string::npos;
    return count;
}

// Fixture that opens the screen over a chosen inventory and reads results back from widgets, slots
// and the item list. `screen` and `synthesis` belong to the scene and are replaced by each
// OpenSynthesis, so a test that closes the screen must reopen it before using them again.
class SynthesisScreen : public EquipScreensScene {
protected:
    GameObject* screen = nullptr;
    UIEquipsSynthesis* synthesis = nullptr;
    // Runs from SetUp on and is not reset by reopening the screen, so a test compares it with the
    // total for the whole test.
    int updates = 0;
    Subscription countUpdates;

    void SetUp() override {
        EquipScreensScene::SetUp();
        // Must come before any template is opened, because the synthesis template holds a scroll
        // view of a type registered here.
        game::RegisterToolkitUiTypes(); // the grid's scroll view
        countUpdates = UIEquips::ActionUpdateEquipsUI.Subscribe([this] { ++updates; });
    }

    // The inventory is written first so that the screen finds these items when it builds its grid.
    // A second call replaces the inventory for the next case.
    void OpenWith(const std::vector<game::Equip>& items) {
        WriteInventory(items);
        OpenSynthesis();
    }
    // Opens the screen over whatever inventory is already there, which lets a test reopen it
    // without rewriting the file. A failed ASSERT here only returns from this helper; the calling
    // test carries on.
    void OpenSynthesis() {
        screen = Open(UIEquipsSynthesis::kTemplate);
        ASSERT_NE(screen, nullptr);
        synthesis = screen->GetComponent<UIEquipsSynthesis>();
        ASSERT_NE(synthesis, nullptr);
    }

    // The made cell showing item `id`, or null.
    UIEquipsEntityInSynthesis* CellOf(int id) const {
        // Places whose row has not come into view have no live object behind their handle and are
        // passed over, so null can also mean "not made yet". Cells that are switched off are still
        // found. Look the cell up again after a rebuild instead of keeping the pointer.
        for (const auto& handle : synthesis->UIEquipsInPack)
            if (GameObject* o = handle.Get())
                if (auto* cell = o->GetComponent<UIEquipsEntityInSynthesis>(); cell && cell->equip() && cell->equip()->ID == id)
                    return cell;
        return nullptr;
    }
    // Taps the centre of the cell showing item `id`, as a finger would.
    void TapItem(int id) {
        UIEquipsEntityInSynthesis* cell = CellOf(id);
        ASSERT_NE(cell, nullptr) << "no cell shows item " << id;
        // The bounds are read right after a layout pass, since a grid that was just built or
        // scrolled may not have its final positions yet. The tap goes to a screen point, so the
        // item must be in view.
        UiSystem::LayoutAll();
        const Vector2 p = cell->GetGameObject().GetComponent<RectTransform>()->ScreenBounds().Center();
        // Down and Up each get a frame of their own, so that the input code sees a press and then
        // a release rather than both at once.
        input->InjectTouch(0, TouchAction::Down, p);
        Frame();
        input->InjectTouch(0, TouchAction::Up, p);
        Frame();
    }
    void Tap(const std::string& path) { TapNode(*screen, path); }

    // Item ids of the made, filled cells in grid order.
    std::vector<int> GridIds() const {
        // Padding cells carry no item and cells already marked for destruction may still be in the
        // list after a rebuild; both are skipped. Items whose cells are not made yet are missing
        // too, so with a long inventory this is shorter than LiveIds.
        std::vector<int> ids;
        for (const auto& handle : synthesis->UIEquipsInPack)
            if (GameObject* o = handle.Get(); o && !o->DestroyRequested())
                if (auto* cell = o->GetComponent<UIEquipsEntityInSynthesis>(); cell && cell->equip())
                    ids.push_back(cell->equip()->ID);
        return ids;
    }
    static std::vector<int> LiveIds() {
        std::vector<int> ids;
        // Reads the list in memory. To check what was saved, call ReadWriteEquipsData::Initialize
        // first, as the merge test does.
        for (const auto& e : ReadWriteEquipsData::GetEquipsDataCopy()) ids.push_back(e->ID);
        return ids;
    }
    // Ids in slots 0..2, -1 for an empty slot.
    static std::vector<int> SlotIds() {
        // Uses only static access to the slots, so it also works after the screen has closed. The
        // position in the result is the slot number: {0, -1, 2} means the middle slot is empty.
        std::vector<int> ids;
        for (int point = 0; point < 3; ++point) {
            UIEquipsEntityInSynthesis* cell = UIEquipsSynthesis::SlotCell(point);
            ids.push_back(cell && cell->equip() ? cell->equip()->ID : -1);
        }
        return ids;
    }
    bool Shown(const std::string& path) const {
        // A node under a hidden parent counts as hidden, even if its own switch is on. A path that
        // finds no node also gives false, so a mistyped path would satisfy an EXPECT_FALSE.
        GameObject* node = Node(*screen, path);
        return node && node->ActiveInHierarchy();
    }
    bool MergeShown() const { return Shown("Panel/EquipsSynthesisUI/MergeButton"); }
    std::vector<bool> SlotViewsShown() const {
        return {Shown("Panel/Slots/SlotA/Background"), Shown("Panel/Slots/SlotB/Background"),
                Shown("Panel/Slots/SlotC/Background")};
    }
    std::string Hint() const { return Node(*screen, "Panel/Hint")->GetComponent<Text>()->text; }
    // Looks at the flag's own switch, not its parents'. That lets a test read the state of a cell
    // that is itself switched off because it is out of view.
    static bool Flag(const engine::Handle<GameObject>& flag) { return flag && flag->ActiveSelf(); }
    static bool Pulsing(const UIEquipsEntityInSynthesis& cell) { return cell.UIShake && cell.UIShake->anim; }

    // Texts of the toasts now showing, oldest first.
    static std::vector<std::string> Toasts() {
        std::vector<std::string> texts;
        for (Transform* child : game::DialogAlert::RectMessage()->GetTransform().Children()) {
            GameObject& o = child->GetGameObject();
            // A toast marked for destruction can still be a child here, and the message area may
            // hold other objects, so both are filtered out before the text is read.
            if (o.Name() != "AlertDialog" || o.DestroyRequested()) continue;
            if (auto* warning = o.GetComponent<game::DialogWarning>(); warning && warning->WarningContent)
                texts.push_back(warning->WarningContent->text);
        }
        return texts;
    }
    // The total since recording began, so tests take it before a tap and expect one more
    // afterwards. The cast is to a reference and throws std::bad_cast if another backend is
    // installed.
    static size_t Pulses() { return dynamic_cast<RecordingHapticsBackend&>(Haptics::Backend()).Played().size(); }
};

// Bodies 1, 2 and 3 are Common at levels 3, 12 and 7. The merge keeps item 1, raises it to Rare
// and gives it level 12, the highest of the three; items 2 and 3 disappear and wheel 0 is
// untouched.
TEST_F(SynthesisScreen, ThreeBodiesMergeIntoTheFirstPickPromotedAtTheHighestLevel) {
    {
        // The capture ends with this block, so only lines logged while opening count as failures,
        // whatever their level.
        LogCapture log; // both templates load whole: every field, path and binding found
        OpenWith({Item(0, kWheel, 4), Item(1, kBody, 0, Q::Common, 3), Item(2, kBody, 1, Q::Common, 12),
                  Item(3, kBody, 2, Q::Common, 7)});
        for (const auto& line : log.Lines()) ADD_FAILURE() << line.text;
    }
    EXPECT_EQ(Hint(), UIEquipsSynthesis::kFirstHint);
    TapItem(1);
    EXPECT_EQ(Hint(), UIEquipsSynthesis::kMatchHint);
    TapItem(2);
    EXPECT_FALSE(MergeShown());
    TapItem(3);
    EXPECT_EQ(SlotIds(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(SlotViewsShown(), (std::vector<bool>{true, true, true}));
    // Slot 1 holds item 2, stored at level 12. Stored levels start at 0 and the label adds one.
    EXPECT_EQ(Node(*screen, "Panel/Slots/SlotB/Background/Level")->GetComponent<Text>()->text, "LV.13");
    ASSERT_TRUE(MergeShown());

    Tap("Panel/EquipsSynthesisUI/MergeButton");

    const auto merged = ReadWriteEquipsData::GetEquipDataCopyByID(1);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->m_EquipLevelType, "Rare");
    EXPECT_EQ(merged->Level, 12);
    EXPECT_EQ(merged->Identify, 0) << "the first pick keeps its catalogue number";
    EXPECT_EQ(LiveIds(), (std::vector<int>{0, 1}));
    EXPECT_EQ(GridIds(), (std::vector<int>{0, 1}));
    ReadWriteEquipsData::Initialize(); // what the file holds, not only the list
    EXPECT_EQ(LiveIds(), (std::vector<int>{0, 1}));
    EXPECT_EQ(ReadWriteEquipsData::GetEquipDataCopyByID(1)->m_EquipLevelType, "Rare");

    GameObject* result = Topmost(UIEquipsSynthesis::kResultTemplate);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetComponent<game::DialogTexture>()->TextName->text, game::EquipTitle(*merged));
    EXPECT_NE(game::EquipTitle(*merged).find("(稀有)"), std::string::npos);
    EXPECT_EQ(Plays(UIEquipsSynthesis::kMergeSound), 1u);
    // One merge announces itself to the other equipment screens exactly once, although two items
    // were removed and one changed.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(SlotIds(), (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(SlotViewsShown(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(MergeShown());
    // The cells are looked up afresh because the merge rebuilt the grid.
    EXPECT_FALSE(Flag(CellOf(1)->SelectFlag));
    EXPECT_FALSE(Flag(CellOf(0)->LockFlag)) << "the rebuilt grid starts unlocked";
}

// Item 0, a Common wheel, sets the terms. Item 1 fails on quality, item 2 on kind, item 3 on
// quality again. Item 4 matches despite another catalogue number and level 20 against 5.
TEST_F(SynthesisScreen, OnlyTheSameKindAndQualityJoinAMerge) {
    OpenWith({Item(0, kWheel, 3, Q::Common, 5), Item(1, kWheel, 3, Q::Rare), Item(2, kBody, 0, Q::Common),
              Item(3, kWheel, 4, Q::Epic), Item(4, kWheel, 9, Q::Common, 20)});
    TapItem(0);
    // Catalogue number and level do not matter: item 4 matches and points itself out.
    EXPECT_TRUE(Pulsing(*CellOf(4)));
    EXPECT_FALSE(Pulsing(*CellOf(0))) << "the picked one rests";
    for (int refused : {1, 2, 3}) {
        SCOPED_TRACE(refused);
        const size_t pulses = Pulses();
        EXPECT_TRUE(Flag(CellOf(refused)->LockFlag));
        EXPECT_FALSE(Pulsing(*CellOf(refused)));
        // A locked cell still takes taps. It answers with a toast and one haptic pulse and leaves
        // the slots alone.
        TapItem(refused);
        EXPECT_EQ(Toasts().back(), UIEquipsEntityInSynthesis::kDifferentToast);
        EXPECT_EQ(Pulses(), pulses + 1);
        EXPECT_FALSE(CellOf(refused)->selected);
        EXPECT_EQ(SlotIds(), (std::vector<int>{0, -1, -1}));
    }
    TapItem(4);
    EXPECT_EQ(SlotIds(), (std::vector<int>{0, 4, -1}));
    EXPECT_TRUE(Flag(CellOf(4)->SelectFlag));
    EXPECT_FALSE(Pulsing(*CellOf(4)));
}

// These refusals do not depend on a first pick. An Epic item has no higher quality to be promoted
// to, and "Mythic" is not a quality the game knows; each gets its own toast, and the hint stays on
// the first step.
TEST_F(SynthesisScreen, SomeItemsAreNeverPlacedEvenAsTheFirstPick) {
    game::Equip unknownQuality = Item(1, kWheel, 2);
    // Quality is stored as text, so a record can hold a name that has no EquipLevelType value.
    unknownQuality.m_EquipLevelType = "Mythic";
    const struct {
        game::Equip item;
        const char* toast;
    } cases[] = {{Item(1, kBody, 1, Q::Epic, 40), UIEquipsEntityInSynthesis::kTopQualityToast},
                 {unknownQuality, UIEquipsEntityInSynthesis::kDifferentToast}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item.m_EquipLevelType);
        OpenWith({Item(0, kWheel), c.item});
        const size_t pulses = Pulses();
        TapItem(1);
        EXPECT_EQ(Toasts().back(), c.toast);
        EXPECT_EQ(Pulses(), pulses + 1);
        EXPECT_EQ(SlotIds(), (std::vector<int>{-1, -1, -1}));
        EXPECT_EQ(Hint(), UIEquipsSynthesis::kFirstHint);
        // Closing and running a frame lets this screen go before the next case opens its own, so
        // slots and toasts are not read across two screens.
        synthesis->CloseUI();
        Frame();
    }
}

// The first pick decides what may join, so the other two cannot stay without it. Taking it out
// must also clear every selection, lock and pulse in the grid.
TEST_F(SynthesisScreen, TakingOutTheFirstPickEmptiesAllThreeSlots) {
    // The first pick's cell again, or its slot view: both take it out.
    for (const char* how : {"cell", "slot view"}) {
        SCOPED_TRACE(how);
        // Item 3 is the odd one out: a body, locked while wheels are picked, which shows
        // afterwards that the lock has really been lifted.
        OpenWith({Item(0, kWheel), Item(1, kWheel, 1), Item(2, kWheel, 2), Item(3, kBody)});
        TapItem(0);
        TapItem(1);
        TapItem(2);
        ASSERT_TRUE(MergeShown());
        if (std::string(how) == "cell") TapItem(0);
        else Tap("Panel/Slots/SlotA");

        EXPECT_EQ(SlotIds(), (std::vector<int>{-1, -1, -1}));
        EXPECT_EQ(SlotViewsShown(), (std::vector<bool>{false, false, false}));
        EXPECT_FALSE(MergeShown());
        EXPECT_EQ(Hint(), UIEquipsSynthesis::kFirstHint);
        for (int id : {0, 1, 2, 3}) {
            EXPECT_FALSE(CellOf(id)->selected) << id;
            EXPECT_FALSE(Flag(CellOf(id)->SelectFlag)) << id;
            EXPECT_FALSE(Flag(CellOf(id)->LockFlag)) << id;
            EXPECT_FALSE(Pulsing(*CellOf(id))) << id;
        }
        // A fresh start: the body may now be the first pick.
        TapItem(3);
        EXPECT_EQ(SlotIds(), (std::vector<int>{3, -1, -1}));
        synthesis->CloseUI();
        Frame();
    }
}

// The button follows the act of filling slot 2, not the number of filled slots. The test reaches
// three full slots by both routes to pin that difference down.
TEST_F(SynthesisScreen, TheMergeButtonShowsOnlyWhenTheThirdSlotIsFilled) {
    OpenWith({Item(0, kWheel), Item(1, kWheel, 1), Item(2, kWheel, 2), Item(3, kWheel, 3), Item(4, kWheel, 4)});
    TapItem(0);
    TapItem(1);
    TapItem(2);
    ASSERT_TRUE(MergeShown());
    // A fourth pick with all three full does nothing.
    TapItem(3);
    EXPECT_EQ(SlotIds(), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(CellOf(3)->selected);
    EXPECT_TRUE(Toasts().empty());

    // Slot 1 emptied through its view and refilled while slot 2 stays: no button.
    Tap("Panel/Slots/SlotB");
    EXPECT_EQ(SlotIds(), (std::vector<int>{0, -1, 2}));
    EXPECT_EQ(SlotViewsShown(), (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(CellOf(1)->selected);
    EXPECT_FALSE(MergeShown());
    // The pick goes into the first empty slot, here slot 1. All three are now full, yet the button
    // stays hidden because slot 2 was not the one just filled.
    TapItem(3);
    EXPECT_EQ(SlotIds(), (std::vector<int>{0, 3, 2}));
    EXPECT_FALSE(MergeShown());
    // Only a placement into slot 2 shows it again.
    TapItem(2);
    // Tapping a cell that is already placed takes it out, which empties slot 2 for item 4.
    EXPECT_EQ(SlotIds(), (std::vector<int>{0, 3, -1}));
    TapItem(4);
    EXPECT_EQ(SlotIds(), (std::vector<int>{0, 3, 4}));
    EXPECT_TRUE(MergeShown());
}

TEST_F(SynthesisScreen, WithOnlyTwoMatchingItemsTheMergeButtonNeverShows) {
    OpenWith({Item(0, kBody), Item(1, kBody, 1), Item(2, kBody, 2, Q::Rare), Item(3, kWheel)});
    // Items 0 and 1 fill two slots, and 2 (Rare) and 3 (a wheel) are refused. Item 1 then goes out
    // and in again, tapping 0 empties everything, and the last tap makes 1 the first pick. At no
    // step are there three matching items.
    for (int id : {0, 1, 2, 3, 1, 1, 0, 1}) {
        TapItem(id);
        EXPECT_FALSE(MergeShown()) << "after tapping " << id;
    }
}

// Item 0 is the equipped front wheel and the first pick, item 1 the equipped back wheel. The merge
// keeps id 0, so the front slot follows the promoted record, while the back slot must not go on
// pointing at an item that is gone.
TEST_F(SynthesisScreen, MergingAwayAnEquippedItemEmptiesItsEquipmentSlot) {
    OpenWith({Item(0, kWheel, 0, Q::Common, 2), Item(1, kWheel, 1), Item(2, kWheel, 2), Item(3, kBody)});
    Equip3(/*back*/ 1, /*body*/ 3, /*front*/ 0);
    // The items were equipped after the screen opened, so the grid has to be rebuilt before its
    // cells can show the equipped mark.
    synthesis->UpdateUIEquipsDate();
    EXPECT_EQ(GridIds(), (std::vector<int>{0, 1, 2, 3})) << "equipped items are in the grid";
    EXPECT_TRUE(Flag(CellOf(0)->ActiveFlag));
    EXPECT_FALSE(Flag(CellOf(2)->ActiveFlag));
    TapItem(0);
    TapItem(1);
    TapItem(2);
    Tap("Panel/EquipsSynthesisUI/MergeButton");

    LogCapture quiet; // an empty equipment slot warns when read
    const auto front = EquipData::EquipFrontWheel();
    ASSERT_NE(front, nullptr) << "the first pick stays equipped";
    EXPECT_EQ(front->ID, 0);
    EXPECT_EQ(front->m_EquipLevelType, "Rare");
    EXPECT_EQ(EquipData::EquipBackWheel(), nullptr) << "its item was merged away";
    EXPECT_EQ(EquipData::EquipBody()->ID, 3);
}

// The merge must be all or nothing: with the write refused, the file, the list in memory and the
// qualities stay as they were, and no sound, result pop-up or update event follows.
TEST_F(SynthesisScreen, AFailedMergeWriteLeavesEverythingAsItWas) {
    OpenWith({Item(0, kWheel, 0, Q::Common, 2), Item(1, kWheel, 1), Item(2, kWheel, 2)});
    const std::string fileBefore = FileText();
    TapItem(0);
    TapItem(1);
    TapItem(2);
    {
        LogCapture log;
        // Declared after the log, so it is destroyed first. The block covers just the tap, which
        // leaves writes working again for the retry at the end.
        FileWritesFail full;
        Tap("Panel/EquipsSynthesisUI/MergeButton");
        EXPECT_TRUE(log.Contains(LogLevel::Error, "merge"));
    }
    EXPECT_EQ(FileText(), fileBefore);
    EXPECT_EQ(LiveIds(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ReadWriteEquipsData::GetEquipDataCopyByID(0)->m_EquipLevelType, "Common");
    EXPECT_EQ(Toasts().back(), UIEquipsSynthesis::kMergeFailedToast);
    EXPECT_EQ(Topmost(UIEquipsSynthesis::kResultTemplate), nullptr);
    EXPECT_EQ(Plays(UIEquipsSynthesis::kMergeSound), 0u);
    EXPECT_EQ(updates, 0);
    // The picks are dropped even though nothing merged, so the player has to choose the three
    // items again.
    EXPECT_EQ(SlotIds(), (std::vector<int>{-1, -1, -1}));
    EXPECT_FALSE(MergeShown());
    EXPECT_EQ(GridIds(), (std::vector<int>{0, 1, 2}));
    for (int id : {0, 1, 2}) EXPECT_FALSE(CellOf(id)->selected) << id;
    // And the same three merge once the disk takes writes again.
    TapItem(0);
    TapItem(1);
    TapItem(2);
    Tap("Panel/EquipsSynthesisUI/MergeButton");
    EXPECT_EQ(LiveIds(), (std::vector<int>{0}));
}

// The place count is the larger of 20 and the item count, rounded up to whole rows. With 21 items,
// five a row gives 25 and four a row gives 24; with 3 items at six a row, 20 rounds up to 24.
TEST_F(SynthesisScreen, TheGridHoldsEveryItemPaddedToWholeRowsOfAtLeastTwenty) {
    const struct {
        int items, width, height, places;
    } cases[] = {// 16:9 is just short of 1.78: five a row
                 {0, 1080, 1920, 20}, {3, 1080, 1920, 20}, {21, 1080, 1920, 25},
                 {21, 1080, 2340, 24} /* 4 a row */, {3, 1440, 1920, 24} /* 6 a row */};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.items) + " items at " + std::to_string(c.width));
        // Set before the screen opens, because the number of cells in a row depends on the
        // screen's shape.
        SetScreen(c.width, c.height);
        std::vector<game::Equip> items;
        for (int i = 0; i < c.items; ++i) items.push_back(Item(i, i % 2 ? kBody : kWheel, i % 3));
        OpenWith(items);
        EXPECT_EQ(synthesis->GridPlaceCount(), c.places);
        const int rows = c.places / UIEquips::PackLineCount();
        const Vector2 size = synthesis->RectTransformContent->SizeDelta();
        EXPECT_FLOAT_EQ(size.x, -7.5f);
        // Each row adds 259 units, plus 30 for the whole grid: 25 places at five a row make 5
        // rows, so 5 * 259 + 30 = 1325.
        EXPECT_FLOAT_EQ(size.y, rows * 259.0f + 30);
        // Items fill the grid from the front and padding comes last, so the filled cells number
        // either all the items or, if fewer cells have been made, all the made ones.
        EXPECT_EQ(static_cast<int>(GridIds().size()), std::min(c.items, synthesis->MadeCellCount()));
        // Every made cell sits inside the pack's width.
        UiSystem::LayoutAll();
        const Rect view = Node(*screen, "Panel/PackView")->GetComponent<RectTransform>()->ScreenBounds();
        for (const auto& handle : synthesis->UIEquipsInPack)
            if (GameObject* o = handle.Get()) {
                const Rect cell = o->GetComponent<RectTransform>()->ScreenBounds();
                // Half a unit of slack on both sides absorbs floating-point rounding in the
                // layout.
                EXPECT_GE(cell.x, view.x - 0.5f);
                EXPECT_LE(cell.x + cell.width, view.x + view.width + 0.5f);
            }
        synthesis->CloseUI();
        Frame();
    }
}

// Cells are made on demand, so a cell's state must be right in two cases: when it is first made
// after a pick already exists, and when it is switched off and on again by scrolling.
TEST_F(SynthesisScreen, CellsAreMadeAsTheirRowsScrollIntoViewAndKeepTheirStateOutOfView) {
    std::vector<game::Equip> items;
    // Even ids are wheels and odd ids are bodies, so the last two items, 118 and 119, give one of
    // each kind at the far end.
    for (int i = 0; i < 120; ++i) items.push_back(Item(i, i % 2 ? kBody : kWheel, i % 3));
    OpenWith(items);
    EXPECT_LT(synthesis->MadeCellCount(), 40) << "only the rows in view are made at first";
    EXPECT_EQ(CellOf(119), nullptr);
    TapItem(1); // a body: wheels lock

    auto* scroll = synthesis->RectTransformContent->GetGameObject().GetComponent<game::BScroll>();
    scroll->LocateToPoxY(scroll->endLimit);
    // The jump alone is not enough; the rows now in view get their cells during this frame.
    Frame();
    UIEquipsEntityInSynthesis* wheel = CellOf(118);
    UIEquipsEntityInSynthesis* body = CellOf(119);
    ASSERT_NE(wheel, nullptr);
    ASSERT_NE(body, nullptr);
    // This cell did not exist when item 1 was picked, so it has to take its lock from the current
    // first pick when it is made.
    EXPECT_TRUE(Flag(wheel->LockFlag));
    EXPECT_TRUE(wheel->different);
    EXPECT_FALSE(Flag(body->LockFlag));
    EXPECT_TRUE(Pulsing(*body));
    // The cell made late places like any other.
    TapItem(119);
    EXPECT_EQ(SlotIds(), (std::vector<int>{1, 119, -1}));
    // The first pick, far out of view, rests switched off and still holds its slot.
    EXPECT_FALSE(CellOf(1)->GetGameObject().ActiveSelf());

    scroll->LocateToPoxY(0);
    Frame();
    // Being active again shows that the same row came back into view; the selection and lock
    // checked next must have survived the time switched off.
    ASSERT_TRUE(CellOf(1)->GetGameObject().ActiveSelf());
    EXPECT_TRUE(CellOf(1)->selected);
    EXPECT_TRUE(Flag(CellOf(1)->SelectFlag));
    EXPECT_TRUE(Flag(CellOf(0)->LockFlag));
    // Now the late cell is out of view; its slot view still takes it out.
    Tap("Panel/Slots/SlotB");
    EXPECT_EQ(SlotIds(), (std::vector<int>{1, -1, -1}));
    EXPECT_FALSE(CellOf(119)->selected);
}

// A bad record is kept and shown instead of dropped, with one warning for each problem. The three
// cases are a catalogue number with no entry, an unknown quality and a level that is too high.
TEST_F(SynthesisScreen, BadRecordsAreShownAsFarAsPossibleAndReportedOnce) {
    game::Equip unknownNumber = Item(0, kWheel);
    unknownNumber.Identify = 77;
    game::Equip unknownQuality = Item(1, kBody);
    unknownQuality.m_EquipLevelType = "Shiny";
    game::Equip tooHigh = Item(2, kWheel, 1, Q::Common, 45);
    // Begins before the screen opens, so warnings raised while the inventory is loaded are counted
    // as well, and runs to the end to catch repeats.
    LogCapture log;
    OpenWith({unknownNumber, unknownQuality, tooHigh, Item(3, kWheel, 2), Item(4, kWheel, 5)});
    EXPECT_EQ(GridIds(), (std::vector<int>{0, 1, 2, 3, 4}));
    // With no catalogue entry there is no picture of its own, so the cell falls back to the
    // empty-slot one.
    EXPECT_EQ(CellOf(0)->RawImageIcon->texture, game::LoadEmptySlotPicture(false));
    EXPECT_EQ(CellOf(2)->TextLevel->text, "LV.46");
    for (const char* problem : {"catalogue number 77", "unknown quality \"Shiny\"", "level 45"})
        EXPECT_EQ(WarningsWith(log, problem), 1) << problem;
    // Item 0 and item 2 are Common wheels and still merge; the result keeps item 0's record.
    TapItem(0);
    EXPECT_TRUE(Flag(CellOf(1)->LockFlag));
    TapItem(2);
    TapItem(3);
    Tap("Panel/EquipsSynthesisUI/MergeButton");
    EXPECT_EQ(ReadWriteEquipsData::GetEquipDataCopyByID(0)->m_EquipLevelType, "Rare");
    EXPECT_EQ(ReadWriteEquipsData::GetEquipDataCopyByID(0)->Identify, 77);
    // Items 0, 2 and 3 went into the merge and only 0 remains of them. Item 1 was locked and item
    // 4 never tapped.
    EXPECT_EQ(LiveIds(), (std::vector<int>{0, 1, 4}));
    synthesis->UpdateUIEquipsDate();
    EXPECT_EQ(WarningsWith(log, "catalogue number 77"), 1) << "not again on the next rebuild";
}

TEST_F(SynthesisScreen, ClosingLeavesTheEventsAndReopeningStartsWithEmptySlots) {
    // Counts are taken before opening and compared as differences, so listeners that were there
    // already do not matter.
    const size_t addListeners = UIEquipsSynthesis::ActionAddUIEEIS.Count();
    const size_t cancelListeners = UIEquipsSynthesis::ActionCancelUIEEIS.Count();
    OpenWith({Item(0, kWheel), Item(1, kWheel, 1), Item(2, kWheel, 2)});
    EXPECT_EQ(UIEquipsSynthesis::ActionAddUIEEIS.Count(), addListeners + 1);
    TapItem(0);
    TapItem(1);
    Tap("Panel/CloseButton");
    EXPECT_EQ(Plays("button"), 1u);
    EXPECT_EQ(LiveObjectsNamed(UIEquipsSynthesis::kTemplate), 0);
    EXPECT_EQ(UIEquipsSynthesis::ActionAddUIEEIS.Count(), addListeners);
    EXPECT_EQ(UIEquipsSynthesis::ActionCancelUIEEIS.Count(), cancelListeners);
    // The slots are reached statically and outlive the screen object, so closing has to empty
    // them; otherwise the next screen would start with picks from this one.
    EXPECT_EQ(SlotIds(), (std::vector<int>{-1, -1, -1}));

    // Same inventory, new screen: nothing is rewritten, so leftover picks could only come from
    // state kept between the two.
    OpenSynthesis();
    EXPECT_EQ(SlotIds(), (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(SlotViewsShown(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(MergeShown());
    TapItem(2);
    EXPECT_EQ(SlotIds(), (std::vector<int>{2, -1, -1}));
}

// Enter acts as the merge button and must respect its visibility: with two slots filled the
// inventory stays whole, with three it merges down to item 0.
TEST_F(SynthesisScreen, EnterMergesOnlyWhenTheButtonShowsAndEscapeCloses) {
    OpenWith({Item(0, kWheel), Item(1, kWheel, 1), Item(2, kWheel, 2)});
    TapItem(0);
    TapItem(1);
    game::DesktopKeys::PressEnter();
    Frame();
    EXPECT_EQ(LiveIds(), (std::vector<int>{0, 1, 2}));
    TapItem(2);
    game::DesktopKeys::PressEnter();
    Frame();
    EXPECT_EQ(LiveIds(), (std::vector<int>{0}));
    // Escape closes the result pop-up first, then the screen.
    game::DesktopKeys::PressEscape();
    Frame();
    // The first Escape removes just the pop-up on top; the synthesis screen below must still be
    // there to receive the second.
    EXPECT_EQ(Topmost(UIEquipsSynthesis::kResultTemplate), nullptr);
    EXPECT_NE(Topmost(UIEquipsSynthesis::kTemplate), nullptr);
    game::DesktopKeys::PressEscape();
    Frame();
    EXPECT_EQ(LiveObjectsNamed(UIEquipsSynthesis::kTemplate), 0);
}

} // namespace
} // namespace equip_screens_test
