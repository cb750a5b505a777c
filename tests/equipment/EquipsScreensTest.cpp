// The equipment screen, its detail screen and the two choosers, driven through
// the real widgets: taps on named nodes through the event system, a drag on
// the pack, the Escape key. Inventories are written to a fresh data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/equipment/EquipFixedProperty.h"
#include "game/equipment/UIEquipsEntityInPack.h"
#include "game/equipment/UIEquipsEntityInfo.h"
#include "game/equipment/UIEquipsSelectEntity.h"
#include "game/scenes/DesktopKeys.h"
#include "tests/equipment/EquipScreensTestSupport.h"

namespace equip_screens_test {
namespace {

using game::Equip;
using game::UIEquipsEntityInPack;

// Drives the equipment screen through taps and drags, then checks both what the widgets show and
// what the inventory, gold and slots hold. The helpers look nodes up by path and record a failure
// when one is absent.
class EquipsScreens : public EquipScreensScene {
protected:
    GameObject* OpenEquips() {
        GameObject* screen = Open(UIEquips::kTemplate);
        Frame();
        return screen;
    }
    static UIEquips& ScreenOf(GameObject& screen) { return *screen.GetComponent<UIEquips>(); }
    static std::string TextAt(GameObject& root, const std::string& path) {
        GameObject* node = Node(root, path);
        EXPECT_NE(node, nullptr) << path;
        auto* text = node ? node->GetComponent<Text>() : nullptr;
        // Returns a marker instead of dereferencing null, so a wrong path fails its comparison and
        // the test can go on.
        return text ? text->text : "<no text>";
    }
    static bool Shown(GameObject& root, const std::string& path) {
        GameObject* node = Node(root, path);
        EXPECT_NE(node, nullptr) << path;
        // Looks at the whole chain of parents, so a node that is active itself but sits under a
        // hidden one counts as not shown.
        return node && node->ActiveInHierarchy();
    }
    // Taps the centre of an object (TapNode's way, for objects reached without a path).
    void TapObject(GameObject& object) {
        // Bounds are read right after a layout pass; otherwise a cell that was just moved or
        // created could be tapped at an old position.
        UiSystem::LayoutAll();
        Vector2 p = object.GetComponent<RectTransform>()->ScreenBounds().Center();
        input->InjectTouch(0, TouchAction::Down, p);
        Frame();
        input->InjectTouch(0, TouchAction::Up, p);
        Frame();
    }
    // The pack cell object that shows entry `index`, or null when it has none now.
    static GameObject* PackCellShowing(UIEquips& screen, int id) {
        // Matches on the item's id, not on its place in the pack. Handles whose object is gone and
        // cells without an item are passed over.
        for (auto& handle : screen.UIEquipsInPack)
            if (GameObject* cell = handle.Get())
                if (auto* view = cell->GetComponent<UIEquipsEntityInPack>(); view && view->equip && view->equip->ID == id)
                    return cell;
        return nullptr;
    }
    // Items 0..count-1 (wheels unless told), with a body at id 1 and the three slots filled by 0, 1, 2.
    void WriteBikeAndPack(int packItems) {
        // Pack items start at id 3, and every fourth one is a body: index 3, which is id 6, then
        // ids 10, 14 and so on. The catalogue number cycles through 0 to 4.
        std::vector<Equip> items{Item(0, kWheel, 1), Item(1, kBody, 0), Item(2, kWheel, 2)};
        for (int i = 0; i < packItems; ++i) items.push_back(Item(3 + i, i % 4 == 3 ? kBody : kWheel, i % 5));
        WriteInventory(items);
        Equip3(0, 1, 2);
    }
    static int PackItemCount(const UIEquips& screen) {
        int n = 0;
        // A null entry stands for an empty cell, so this counts the cells that hold an item.
        for (const auto& entry : screen.PackEntries()) n += entry != nullptr;
        return n;
    }
    static bool ToastSays(const std::string& words) {
        // Searches the live objects for a toast whose text matches exactly. Inactive children are
        // included, and toasts already due for destruction are not.
        for (const auto& o : Runtime::Current()->Objects())
            if (o->Name() == game::DialogAlert::kToastTemplate && !o->DestroyRequested())
                if (auto* text = o->GetComponentInChildren<Text>(true); text && text->text == words) return true;
        return false;
    }
};

TEST_F(EquipsScreens, PackGeometryFollowsTheScreenShape) {
    struct Case {
        int width, height, packItems, perRow, cells;
    };
    // A taller screen gets fewer cells per row. The cell count is at least 20 and is rounded up to
    // whole rows, so 22 items at 5 per row make 25.
    const Case cases[] = {
        {1080, 2160, 3, 4, 20},  // ratio 2.0: 3 items and 17 empty cells
        {1080, 1920, 22, 5, 25}, // 1.777 is just below 1.78
        {1080, 1400, 3, 6, 24},  // 1.30: 20 cells rounded up to whole rows of 6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Comes first because it drops the cached cells per row and installs services for the new
        // size. A screen opened before it would be laid out for the previous case.
        SetScreen(c.width, c.height);
        WriteBikeAndPack(c.packItems);
        GameObject* screen = OpenEquips();
        ASSERT_NE(screen, nullptr);
        UIEquips& equips = ScreenOf(*screen);
        EXPECT_EQ(UIEquips::PackLineCount(), c.perRow);
        EXPECT_EQ(static_cast<int>(equips.PackEntries().size()), c.cells);
        EXPECT_EQ(PackItemCount(equips), c.packItems);
        // Items first, in inventory order, then the empty cells.
        for (int i = 0; i < c.packItems; ++i) EXPECT_EQ(equips.PackEntries()[i]->ID, 3 + i);
        const Vector2 size = equips.RectTransformContent->SizeDelta();
        EXPECT_FLOAT_EQ(size.x, -7.5f);
        // The integer division gives whole rows: 20 cells at 4 per row are 5 rows, so 5 * 259 + 30
        // = 1325.
        EXPECT_FLOAT_EQ(size.y, c.cells / c.perRow * 259.0f + 30);
        // The frame lets the destruction finish before the next case opens its own screen.
        engine::Destroy(screen);
        Frame();
    }
}

TEST_F(EquipsScreens, ThreeItemsFourPerRowShowTwentyCellsOfWhichSeventeenEmpty) {
    SetScreen(1080, 2160);
    WriteBikeAndPack(3);
    GameObject* screen = OpenEquips();
    UIEquips& equips = ScreenOf(*screen);
    EXPECT_FLOAT_EQ(equips.RectTransformContent->SizeDelta().y, 1325);
    int filled = 0, empty = 0;
    // Walks the cell objects themselves, whereas PackEntries is the list of what they should show.
    for (auto& handle : equips.UIEquipsInPack) {
        ASSERT_TRUE(handle);
        EXPECT_EQ(handle->Name(), "UIEquipsEntityInPack");
        auto* view = handle->GetComponent<UIEquipsEntityInPack>();
        (view->equip ? filled : empty)++;
        // Pack cells carry 3, the number after the slots 0 to 2 that Equip3 fills.
        EXPECT_EQ(view->UIPoint, 3);
    }
    // At 2160 the view holds every one of the five rows.
    EXPECT_EQ(filled, 3);
    EXPECT_EQ(empty, 17);
    // The stored level is 0; screens show one more than the stored level.
    EXPECT_EQ(TextAt(*PackCellShowing(equips, 3), "Level"), "LV.1");
}

TEST_F(EquipsScreens, FiveHundredItemsMakeCellsOnlyAroundTheViewAndScrollingRefillsThem) {
    WriteBikeAndPack(500);
    GameObject* screen = OpenEquips();
    UIEquips& equips = ScreenOf(*screen);
    // 500 fills 100 rows of 5 exactly, so no empty cells are added.
    EXPECT_EQ(static_cast<int>(equips.PackEntries().size()), 500);
    // The entry list covers the whole pack, but cell objects exist only near the view. Otherwise a
    // large inventory would cost one object per item.
    EXPECT_LT(equips.UIEquipsInPack.size(), 60u);
    EXPECT_NE(PackCellShowing(equips, 3), nullptr);
    // Id 203 is the first item of row 40, far below the opening view, so no cell may show it yet.
    EXPECT_EQ(PackCellShowing(equips, 3 + 5 * 40), nullptr);

    // A finger drag up the pack scrolls it down, and keeps going a little after release.
    RectTransform* view = Node(*screen, "Panel/Pack/PackView")->GetComponent<RectTransform>();
    UiSystem::LayoutAll();
    // Starts below the centre because the finger then travels 600 upwards in ten steps of 60.
    const Vector2 start = view->ScreenBounds().Center() - Vector2{0, 200};
    input->InjectTouch(0, TouchAction::Down, start);
    Frame();
    for (int i = 1; i <= 10; ++i) {
        input->InjectTouch(0, TouchAction::Move, start + Vector2{0, 60.0f * i});
        Frame();
    }
    // Read before the finger lifts, so whatever the scroll gains after this point comes from
    // inertia.
    const float atRelease = equips.PackScroll();
    input->InjectTouch(0, TouchAction::Up, start + Vector2{0, 600});
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_GT(atRelease, 400);
    EXPECT_GT(equips.PackScroll(), atRelease) << "inertia";
    // An upper bound well short of the 100 rows, so that inertia cannot carry the pack away
    // unnoticed.
    EXPECT_LT(equips.PackScroll(), 60 * 259.0f);
    // The rows now in view have cells showing their items; the first rows' cells were reused.
    const int rowInView = static_cast<int>((equips.PackScroll() + view->Rect().height / 2) / 259);
    // Row r starts at id 3 + 5r. With a scroll of 518 and a view 1036 high, the middle lies at
    // 1036, which is row 4 and id 23.
    EXPECT_NE(PackCellShowing(equips, 3 + rowInView * 5), nullptr) << "row " << rowInView;
    // The cell that showed the first item must have been given to another row.
    EXPECT_EQ(PackCellShowing(equips, 3), nullptr);
    EXPECT_LT(equips.m_Scrollbar->Value(), 1.0f);

    // A drag over the bike above the pack leaves the pack where it is.
    const float settled = equips.PackScroll();
    // The drag starts outside the pack's view, and where it starts decides whether the pack
    // scrolls.
    const Vector2 onBike = Node(*screen, "Panel/Preview")->GetComponent<RectTransform>()->ScreenBounds().Center();
    input->InjectTouch(0, TouchAction::Down, onBike);
    Frame();
    for (int i = 1; i <= 5; ++i) {
        input->InjectTouch(0, TouchAction::Move, onBike - Vector2{0, 40.0f * i});
        Frame();
    }
    input->InjectTouch(0, TouchAction::Up, onBike - Vector2{0, 200});
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_NEAR(equips.PackScroll(), settled, 2.0f) << "only the last of the inertia";
}

TEST_F(EquipsScreens, StatisticsSumTheThreeSlotsAndTraitsNeedAllThree) {
    struct Case {
        const char* name;
        bool frontFilled, invincible, berserk;
        std::string traits;
    };
    const std::string invincible(game::EquipFixedProperty::PropertyInvincibleNames);
    const std::string berserk(game::EquipFixedProperty::PropertyExcitedNames);
    // With both traits the names stand on two lines. Berserk alone keeps its leading line break,
    // so it stays on the second line. With the front slot empty neither name shows, though both
    // traits are present on the other items.
    const Case cases[] = {
        {"all three, one invincible", true, true, false, invincible},
        {"all three, both traits", true, true, true, invincible + "\n" + berserk},
        {"all three, berserk only", true, false, true, "\n" + berserk},
        {"front slot empty", false, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Equip body = Item(1, kBody, 0), back = Item(0, kWheel, 1), front = Item(2, kWheel, 2);
        body.SpeedMain = 10;
        back.SpeedMain = front.SpeedMain = 5;
        // Only the traits the case names, whatever the catalogue gave.
        for (Equip* e : {&body, &back, &front}) e->Invincible = e->Excited = false;
        // The two traits sit on different items, which shows that one item having a trait is
        // enough once the three slots are filled.
        back.Invincible = c.invincible;
        body.Excited = c.berserk;
        WriteInventory({back, body, front});
        Equip3(0, 1, c.frontFilled ? 2 : -1);
        GameObject* screen = OpenEquips();
        // The main speeds add up to 10 + 5 + 5 = 20, and 20 * 3.6 = 72. The case with an empty
        // front slot has a different sum and is not compared.
        if (c.frontFilled) EXPECT_EQ(TextAt(*screen, "Panel/Stats/TextPropertyA"), "巡航时速: 72公里/小时");
        EXPECT_EQ(TextAt(*screen, "Panel/Stats/TextPropertyEpic"), c.traits);
        // The bike takes its name from the body, not from the wheels.
        EXPECT_EQ(TextAt(*screen, "Panel/Preview/BikeName"), body.Name);
        engine::Destroy(screen);
        Frame();
    }
}

TEST_F(EquipsScreens, UpgradeChargesTheLevelPriceAndShowsTheNext) {
    struct Case {
        int level, price, nextPrice;
    };
    // An item stored at level 1 is at stored level 2 after the upgrade, which is shown as 3, hence
    // the argument 3 for the next price.
    for (const Case& c : {Case{0, 33, 86}, Case{1, 86, game::PlayerData::UpgradeEquipGold(3)}}) {
        SCOPED_TRACE(c.level);
        WriteInventory({Item(0, kWheel, 1), Item(1, kBody, 0, EquipLevelType::Common, c.level), Item(2, kWheel, 2)});
        Equip3(0, 1, 2);
        // Exactly the price: this shows that equal gold is enough, and it leaves 0, so the next
        // upgrade must be refused.
        SetGold(c.price);
        GameObject* screen = OpenEquips();
        EXPECT_TRUE(Shown(*screen, "Panel/Slots/SlotBody/Background/UpgradeFlag")) << "gold enough: the badge shows";
        TapNode(*screen, "Panel/Slots/SlotBody");
        GameObject* info = Topmost("UIEquipsEntityInfo");
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(TextAt(*info, "Panel/UpgradeGold"), std::to_string(c.price));
        EXPECT_EQ(TextAt(*info, "Panel/ChangeButton/Label"), "替换");
        EXPECT_TRUE(Node(*info, "Panel/UpgradeButton")->GetComponent<Button>()->Interactable());
        // Sounds played in the previous case are still counted, so the check compares with this
        // starting count.
        const size_t upgradeSounds = Plays("upgradelevel");

        TapNode(*info, "Panel/UpgradeButton");
        EXPECT_EQ(game::PlayerData::GoldCount(), 0);
        // Read back through the inventory rather than the screen, to show that the level itself
        // changed and not just its label.
        EXPECT_EQ(ReadWriteEquipsData::GetEquipDataCopyByID(1)->Level, c.level + 1);
        // Stored level 1 is shown as 2 after the first case. The limit is shifted in the same way,
        // so 29 is shown as 30.
        EXPECT_EQ(TextAt(*info, "Panel/Level"), "等级：" + std::to_string(c.level + 2) + "/30");
        EXPECT_EQ(TextAt(*info, "Panel/UpgradeGold"), std::to_string(c.nextPrice));
        EXPECT_FALSE(Node(*info, "Panel/UpgradeButton")->GetComponent<Button>()->Interactable()) << "no gold left";
        EXPECT_EQ(Plays("upgradelevel"), upgradeSounds + 1);
        // The screen behind refreshed: the slot cell shows the new level and no badge.
        EXPECT_EQ(TextAt(*screen, "Panel/Slots/SlotBody/Level"), "LV." + std::to_string(c.level + 2));
        EXPECT_FALSE(Shown(*screen, "Panel/Slots/SlotBody/Background/UpgradeFlag"));
        engine::Destroy(info);
        engine::Destroy(screen);
        Frame();
    }
}

TEST_F(EquipsScreens, AnItemAtItsQualityLimitShowsTheMaxMarkerAndDoesNotUpgrade) {
    WriteInventory({Item(0, kWheel, 1, EquipLevelType::Common, 29), Item(1, kBody, 0), Item(2, kWheel, 2)});
    Equip3(0, 1, 2);
    // Plenty of gold, so that the level limit is the one thing that can stop the upgrade.
    SetGold(100000);
    const std::string before = FileText();
    GameObject* screen = OpenEquips();
    EXPECT_FALSE(Shown(*screen, "Panel/Slots/SlotBack/Background/UpgradeFlag"));
    TapNode(*screen, "Panel/Slots/SlotBack");
    GameObject* info = Topmost("UIEquipsEntityInfo");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(TextAt(*info, "Panel/Level"), "等级：30/30");
    EXPECT_TRUE(Shown(*info, "Panel/LevelMax"));
    EXPECT_FALSE(Shown(*info, "Panel/UpgradeGold"));
    EXPECT_FALSE(Node(*info, "Panel/UpgradeButton")->GetComponent<Button>()->Interactable());
    // Taps the disabled button anyway; gold and file must both stay as they were.
    TapNode(*info, "Panel/UpgradeButton");
    EXPECT_EQ(game::PlayerData::GoldCount(), 100000);
    EXPECT_EQ(FileText(), before);
}

TEST_F(EquipsScreens, AFailedUpgradeWriteKeepsGoldAndLevelAndSaysSo) {
    WriteBikeAndPack(1);
    SetGold(500);
    GameObject* screen = OpenEquips();
    TapNode(*screen, "Panel/Slots/SlotBody");
    GameObject* info = Topmost("UIEquipsEntityInfo");
    ASSERT_NE(info, nullptr);
    const std::string before = FileText();
    // The inventory's folder turns out to be a plain file: nothing can be written under it.
    const std::filesystem::path blocker = dir / "blocked";
    // The temporary stream closes at the end of this statement, so the plain file is in place
    // before the path below points beneath it.
    std::ofstream(blocker) << "not a folder";
    // Redirected after the screens are open, so loading and display work normally and the
    // upgrade's own write is what fails.
    ReadWriteEquipsData::FilePath = (blocker / "equipData.json").string();
    {
        LogCapture quiet;
        TapNode(*info, "Panel/UpgradeButton");
    }
    EXPECT_EQ(game::PlayerData::GoldCount(), 500);
    EXPECT_EQ(TextAt(*info, "Panel/Level"), "等级：1/30");
    EXPECT_TRUE(ToastSays("升级失败，请稍后再试"));
    // FileText reads the usual inventory path, not the redirected one, so this shows that the good
    // file was left alone.
    EXPECT_EQ(FileText(), before);
    // The sound belongs to a successful upgrade and must not play when the write fails.
    EXPECT_EQ(Plays("upgradelevel"), 0u);
}

TEST_F(EquipsScreens, FilledSlotLeadsThroughReplaceToTheChooserWhichClosesBoth) {
    // Bodies are ids 1 and 3, with 1 worn, so the chooser has one entry marked as worn and one
    // that can be picked.
    WriteInventory({Item(0, kWheel, 1), Item(1, kBody, 0), Item(2, kWheel, 2), Item(3, kBody, 2), Item(4, kWheel, 3)});
    Equip3(0, 1, 2);
    GameObject* screen = OpenEquips();
    TapNode(*screen, "Panel/Slots/SlotBody");
    GameObject* info = Topmost("UIEquipsEntityInfo");
    ASSERT_NE(info, nullptr);
    TapNode(*info, "Panel/ChangeButton");
    GameObject* chooser = Topmost("UIEquipsSelectEntity");
    ASSERT_NE(chooser, nullptr);
    // Bodies only, the worn one included, in inventory order; the list is 205 per entry + 30.
    auto& select = *chooser->GetComponent<game::UIEquipsSelectEntity>();
    ASSERT_EQ(select.Entries().size(), 2u);
    // Two entries give 2 * 205 + 30 = 440.
    EXPECT_FLOAT_EQ(select.RectTransformParent->SizeDelta().y, 2 * 205.0f + 30);
    GameObject* worn = select.Entries()[0].Get();
    EXPECT_TRUE(Shown(*worn, "ActiveFlag"));
    // The worn item offers no change button, since choosing it would change nothing.
    EXPECT_FALSE(Shown(*worn, "ChangeButton"));

    TapNode(*select.Entries()[1].Get(), "ChangeButton");
    Frame();
    EXPECT_EQ(EquipData::EquipBodyID(), 3);
    EXPECT_EQ(Topmost("UIEquipsSelectEntity"), nullptr);
    // Topmost passes over hidden objects, so the detail is counted by name instead: it has to be
    // gone, not just hidden.
    EXPECT_EQ(LiveObjectsNamed("UIEquipsEntityInfo"), 0);
    // The screen underneath stayed open throughout, so its slot must have refreshed on its own.
    EXPECT_EQ(ScreenOf(*screen).UIEquipsEntityInPack_Body->equip->ID, 3);
    // The old body went back into the pack, the new one left it.
    EXPECT_NE(PackCellShowing(ScreenOf(*screen), 1), nullptr);
    EXPECT_EQ(PackCellShowing(ScreenOf(*screen), 3), nullptr);
}

TEST_F(EquipsScreens, EmptySlotOpensTheChooserStraightAway) {
    // Wheel 2 is in the inventory but in no slot, which leaves the front slot empty and gives the
    // chooser something to fill it with.
    WriteInventory({Item(0, kWheel, 1), Item(1, kBody, 0), Item(2, kWheel, 2), Item(3, kBody, 1)});
    Equip3(0, 1, -1);
    GameObject* screen = OpenEquips();
    EXPECT_TRUE(Shown(*screen, "Panel/Slots/SlotFront/Empty"));
    EXPECT_FALSE(Shown(*screen, "Panel/Slots/SlotFront/Background"));
    TapNode(*screen, "Panel/Slots/SlotFront");
    EXPECT_EQ(Topmost("UIEquipsEntityInfo"), nullptr);
    GameObject* chooser = Topmost("UIEquipsSelectEntity");
    ASSERT_NE(chooser, nullptr);
    auto& select = *chooser->GetComponent<game::UIEquipsSelectEntity>();
    ASSERT_EQ(select.Entries().size(), 2u) << "the two wheels";
    // Entries follow inventory order: the first is wheel 0, worn at the back, and the second is
    // the free wheel 2.
    TapNode(*select.Entries()[1].Get(), "ChangeButton");
    EXPECT_EQ(EquipData::EquipFrontWheelID(), 2);
    EXPECT_EQ(TextAt(*screen, "Panel/Slots/SlotFront/Level"), "LV.1");
}

TEST_F(EquipsScreens, PackItemGoesThroughTheSlotChooserWhoseCloseBringsTheDetailBack) {
    WriteBikeAndPack(2); // 3: a wheel, 4: a wheel
    GameObject* screen = OpenEquips();
    GameObject* cell = PackCellShowing(ScreenOf(*screen), 3);
    ASSERT_NE(cell, nullptr);
    TapObject(*cell);
    GameObject* info = Topmost("UIEquipsEntityInfo");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(TextAt(*info, "Panel/ChangeButton/Label"), "装备");

    TapNode(*info, "Panel/ChangeButton");
    GameObject* slots = Topmost("UIEquipsSelectSlot");
    ASSERT_NE(slots, nullptr);
    EXPECT_FALSE(info->ActiveSelf()) << "the detail hides under the slot chooser";
    // A wheel fits the back or the front, so the player has to choose. A body has a single slot,
    // and its button stays hidden for a wheel.
    EXPECT_TRUE(Shown(*slots, "Panel/BackWheelButton"));
    EXPECT_TRUE(Shown(*slots, "Panel/FrontWheelButton"));
    EXPECT_FALSE(Shown(*slots, "Panel/BodyButton"));
    TapNode(*slots, "Panel/CloseButton");
    EXPECT_TRUE(info->ActiveSelf()) << "closing the chooser brings the detail back";
    // Closing the chooser is a cancel, so the front slot still holds wheel 2.
    EXPECT_EQ(EquipData::EquipFrontWheelID(), 2);

    TapNode(*info, "Panel/ChangeButton");
    // The first chooser was closed, so the pointer has to be fetched again before the next tap.
    slots = Topmost("UIEquipsSelectSlot");
    ASSERT_NE(slots, nullptr);
    TapNode(*slots, "Panel/FrontWheelButton");
    // A few frames for the closing screens to be destroyed before they are counted.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(EquipData::EquipFrontWheelID(), 3);
    EXPECT_EQ(LiveObjectsNamed("UIEquipsSelectSlot"), 0);
    EXPECT_EQ(LiveObjectsNamed("UIEquipsEntityInfo"), 0) << "success closes the detail for good";
    EXPECT_EQ(ScreenOf(*screen).UIEquipsEntityInPack_Front->equip->ID, 3);
}

TEST_F(EquipsScreens, EmptyPackCellDoesNothing) {
    // With no pack items the cells are all empty, so the first cell found by name is an empty one.
    WriteBikeAndPack(0);
    GameObject* screen = OpenEquips();
    const size_t clicks = Plays("button");
    TapNode(*screen, "Panel/Pack/PackView/Content/UIEquipsEntityInPack");
    // Not even the click sound may play, so the tap has to be ignored before any button response.
    EXPECT_EQ(Plays("button"), clicks);
    EXPECT_EQ(Topmost("UIEquipsEntityInfo"), nullptr);
    EXPECT_EQ(Topmost("UIEquipsSelectEntity"), nullptr);
}

TEST_F(EquipsScreens, SortButtonOrdersThePackBestFirst) {
    // The two better items come last in the inventory, so their arrival at the front can only come
    // from sorting.
    WriteInventory({Item(0, kWheel, 1), Item(1, kBody, 0), Item(2, kWheel, 2), Item(3, kWheel, 4),
                    Item(4, kWheel, 5, EquipLevelType::Epic), Item(5, kWheel, 6, EquipLevelType::Rare)});
    Equip3(0, 1, 2);
    GameObject* screen = OpenEquips();
    EXPECT_EQ(ScreenOf(*screen).PackEntries()[0]->ID, 3);
    TapNode(*screen, "Panel/BottomBar/SortButton");
    // Epic comes before Rare, and the Common item that led the pack drops behind both.
    EXPECT_EQ(ScreenOf(*screen).PackEntries()[0]->ID, 4);
    EXPECT_EQ(ScreenOf(*screen).PackEntries()[1]->ID, 5);
}

TEST_F(EquipsScreens, ClosingByButtonOrEscapeRaisesTheModelUpdateOnce) {
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "close button");
        WriteBikeAndPack(1);
        int models = 0;
        // Lives for one pass of the loop, so the second pass does not also raise the first
        // counter. It is declared after the counter it refers to and therefore ends before it.
        Subscription counting = UIEquips::ActionUpdateEquipsModels.Subscribe([&models] { ++models; });
        GameObject* screen = OpenEquips();
        if (escape) {
            game::DesktopKeys::PressEscape();
            Frame();
        } else {
            TapNode(*screen, "Panel/TopBar/CloseButton");
        }
        EXPECT_EQ(LiveObjectsNamed("UIEquips"), 0);
        // Exactly one, so neither way of closing may raise the update twice or skip it.
        EXPECT_EQ(models, 1);
        // Gone means gone: a later inventory change reaches no screen.
        UIEquips::ActionUpdateEquipsUI.Raise();
        EXPECT_EQ(models, 1);
    }
}

TEST_F(EquipsScreens, SynthesisButtonOpensTheSynthesisScreen) {
    WriteBikeAndPack(1);
    GameObject* screen = OpenEquips();
    {
        LogCapture log; // the synthesis template may not be there yet; asking for it is what counts
        TapNode(*screen, "Panel/BottomBar/SynthesisButton");
        // Either outcome shows that the button asked for the right template: the screen is open,
        // or the log names it.
        EXPECT_TRUE(Topmost("UIEquipsSynthesis") != nullptr || log.Contains("UIEquipsSynthesis"));
    }
}

TEST_F(EquipsScreens, BadRecordsShowWhatTheyCanAreLoggedOnceAndStayAsStored) {
    struct Case {
        const char* name;
        Equip item;
        std::string logged; // a fragment of the one line about it
        bool equipped;
    };
    // Built as a valid wheel first and then given the bad number, so the rest of the record stays
    // sound.
    Equip unknownNumber = Item(7, kWheel, 1);
    unknownNumber.Identify = 99;
    Equip unknownQuality = Item(7, kWheel, 1);
    unknownQuality.m_EquipLevelType = "Mythic";
    Equip pastLimit = Item(7, kBody, 1, EquipLevelType::Common, 45);
    // The trailing space in "item 7 " keeps it from matching a line about item 77. In the last
    // case the item itself is sound, and the fault is a slot that names an id no item has.
    const Case cases[] = {
        {"catalogue number 99", unknownNumber, "item 7 ", false},
        {"quality Mythic", unknownQuality, "item 7 ", false},
        {"level 45 of Common, equipped", pastLimit, "item 7 ", true},
        {"equipped id gone", Item(8, kWheel, 1), "item 77", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases reuse id 7, so each begins with no remembered reports and its one line
        // cannot be lost to an earlier case.
        game::ResetEquipProblemReports();
        WriteInventory({Item(0, kWheel, 1), Item(1, kBody, 0), Item(2, kWheel, 2), c.item});
        // The equipped case puts item 7 in the body slot. The case with item 8 points the front
        // slot at 77, and the others leave the usual bike in place.
        Equip3(0, c.equipped ? c.item.ID : 1, c.item.ID == 8 ? 77 : 2);
        const std::string before = FileText();
        // Starts before the screen opens, so the single expected line covers the opening and both
        // refreshes below.
        LogCapture log;
        GameObject* screen = OpenEquips();
        ASSERT_NE(screen, nullptr);
        UIEquips::ActionUpdateEquipsUI.Raise();
        UIEquips::ActionUpdateEquipsUI.Raise();
        int lines = 0;
        for (const auto& line : log.Lines()) lines += line.text.find(c.logged) != std::string::npos;
        EXPECT_EQ(lines, 1);
        // Shown as far as it can be: its cell opens a detail that will not upgrade past what it knows.
        GameObject* cell = c.equipped ? Node(*screen, "Panel/Slots/SlotBody") : PackCellShowing(ScreenOf(*screen), c.item.ID);
        // An equipped item is not in the pack, so its slot cell is tapped instead.
        ASSERT_NE(cell, nullptr);
        TapObject(*cell);
        GameObject* info = Topmost("UIEquipsEntityInfo");
        ASSERT_NE(info, nullptr);
        EXPECT_FALSE(TextAt(*info, "Panel/NameLevel").empty());
        // Selects the unknown quality and the level past the limit. The record with number 99 is
        // left out because an unknown number alone does not bar upgrading, and item 8 is sound.
        if (c.item.ID == 7 && c.item.Identify == 1) EXPECT_TRUE(Shown(*info, "Panel/LevelMax"));
        TapNode(*info, "Panel/UpgradeButton");
        // Showing a damaged record and tapping its upgrade button must not rewrite it, so the
        // stored text stays exactly as it was.
        EXPECT_EQ(FileText(), before);
        engine::Destroy(info);
        engine::Destroy(screen);
        Frame();
    }
}

} // namespace
} // namespace equip_screens_test
