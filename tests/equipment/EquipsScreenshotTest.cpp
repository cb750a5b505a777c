// The equipment screens drawn through the real window path (SDL's offscreen
// driver) over the menu backdrop, saved as PNGs in the build folder and checked
// in named regions: the orange header, the gold widget, quality colours in the
// cells, legible captions on the buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "game/equipment/UIEquipsEntityInPack.h"
#include "game/equipment/UIEquipsSelectEntity.h"
#include "tests/equipment/EquipScreensTestSupport.h"
#include "tests/screens/ScreenshotSupport.h"

namespace equip_screens_test {
namespace {

using game::Equip;

// Gives each test the same saved inventory and a real window. The tests lean on fixed ids: 0, 1
// and 2 are worn, 1 is the Legend body, and 17 is the item the detail test treats as being at its
// level limit. Changing an id, quality or level here changes what the colour checks below must
// find.
class EquipsScreenshot : public screens_test::WithScreenshots<EquipScreensScene> {
protected:
    void SetUp() override {
        EquipScreensScene::SetUp();
        // OpenWindow returns a reason when it cannot open. GTEST_SKIP then returns from SetUp
        // before the inventory is written, and gtest does not run the test body.
        if (auto why = OpenWindow("equips", screenWidth, screenHeight)) GTEST_SKIP() << *why;
        // A full bike of mixed qualities, and a pack of every quality.
        std::vector<Equip> items{Item(0, EquipType::MotorcycleWheel, 3, EquipLevelType::Rare, 6),
                                 Item(1, EquipType::MotorcycleBody, 1, EquipLevelType::Legend, 12),
                                 Item(2, EquipType::MotorcycleWheel, 4, EquipLevelType::Rare, 6)};
        // Ids 3 to 16. Each fifth item is a body, while quality cycles through four entries and
        // the level climbs by two: i = 9 gives id 12, body number 0, quality index 1, level 18.
        for (int i = 0; i < 14; ++i)
            items.push_back(Item(3 + i, i % 5 == 4 ? EquipType::MotorcycleBody : EquipType::MotorcycleWheel, i % 5 == 4 ? i % 3 : i % 18,
                                 game::kEquipLevelTypes[i % 4], i * 2));
        // Level 29 stands for the limit: the detail test opens this item by its id and expects a
        // grey upgrade button and the LevelMax text.
        items.push_back(Item(17, EquipType::MotorcycleWheel, 9, EquipLevelType::Common, 29));
        WriteInventory(items);
        Equip3(0, 1, 2);
        SetGold(12345);
    }
    // Reads a single pixel, so the answer depends on what is drawn at that exact point. Use Share
    // for text or anything else that covers its box only in part.
    static Color Centre(const Image& image, Rect r) { return At(image, r.x + r.width / 2, r.y + r.height / 2); }
    // Share of the region's pixels that are near `colour`.
    static float Share(const Image& image, Rect r, Color colour, float tolerance) {
        // Both counters see the same samples, so stepping by two in each direction reads about a
        // quarter of the pixels and still gives a true ratio. A 100 x 40 region yields 50 x 20 =
        // 1000 samples.
        int hits = 0, all = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); y += 2)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); x += 2, ++all) {
                Color c = At(image, static_cast<float>(x), static_cast<float>(y));
                // The && chain adds 1 when red, green and blue are each within the tolerance;
                // alpha is ignored. Channels are floats from 0 to 1, so a tolerance of 0.1 is a
                // tenth of the full range.
                hits += std::fabs(c.r - colour.r) < tolerance && std::fabs(c.g - colour.g) < tolerance &&
                        std::fabs(c.b - colour.b) < tolerance;
            }
        // A region with no samples counts as 0, so a collapsed element fails the "more than"
        // checks instead of dividing by zero.
        return all ? static_cast<float>(hits) / static_cast<float>(all) : 0;
    }
    static bool Inside(Rect inner, Rect outer) {
        return inner.x >= outer.x - 1 && inner.y >= outer.y - 1 && inner.x + inner.width <= outer.x + outer.width + 1 &&
               inner.y + inner.height <= outer.y + outer.height + 1;
    }
};

// Every named part of a screen lies inside the screen: nothing cut off.
void ExpectEquipsPartsOnScreen(GameObject& root, std::initializer_list<const char*> paths, float width, float height) {
    // Paths are relative to root, and width and height are the screen's size in pixels.
    for (const char* path : paths) {
        Transform* t = root.GetTransform().Find(path);
        // A fatal assertion returns from this helper alone: the remaining paths go unchecked, but
        // the calling test is marked failed and carries on.
        ASSERT_NE(t, nullptr) << path;
        const Rect r = t->GetGameObject().GetComponent<RectTransform>()->ScreenBounds();
        // One pixel of slack on each side absorbs rounding in the layout.
        EXPECT_TRUE(r.x >= -1 && r.y >= -1 && r.x + r.width <= width + 1 && r.y + r.height <= height + 1)
            << path << " at " << r.x << ", " << r.y << " size " << r.width << " x " << r.height;
    }
}

TEST_F(EquipsScreenshot, EquipmentScreenShowsBikeSlotsStatsAndAFilledPack) {
    GameObject* screen = Open(UIEquips::kTemplate);
    ASSERT_NE(screen, nullptr);
    Image shot = Shoot("equips-screen.png");
    ExpectEquipsPartsOnScreen(*screen, {"Panel/TopBar/CloseButton", "Panel/TopBar/GoldSlot", "Panel/Preview", "Panel/Slots/SlotBack",
                             "Panel/Slots/SlotFront", "Panel/Stats", "Panel/Pack", "Panel/BottomBar/SortButton",
                             "Panel/BottomBar/SynthesisButton"},
                   1080, 1920);
    // The header band is orange, the gold widget's number is drawn in white on its dark pill.
    const Rect bar = Bounds(*screen, "Panel/TopBar");
    // Colours are compared by the gap between channels rather than by exact value, which leaves
    // room for shading while still telling one hue from another.
    const Color header = At(shot, bar.x + bar.width * 0.64f, bar.y + bar.height * 0.5f); // between title and close button
    EXPECT_GT(header.r, header.b + 0.4f) << "orange header";
    GameObject* gold = Node(*screen, "Panel/TopBar/GoldSlot/UIElementGold");
    ASSERT_NE(gold, nullptr);
    // Digits cover a small part of their box and the dark pill shows through the rest, so one
    // sample in twenty near white is enough to prove that the number is drawn.
    EXPECT_GT(Share(shot, Bounds(*gold, "Count"), Color(1, 1, 1, 1), 0.1f), 0.05f);
    // The body slot wears Legend purple, the wheels Rare blue.
    const Color body = At(shot, Bounds(*screen, "Panel/Slots/SlotBody/Background").x + 12,
                          Bounds(*screen, "Panel/Slots/SlotBody/Background").y + 40);
    // Purple is recognised by blue standing well above green; the wheels' blue is recognised below
    // by blue standing well above red.
    EXPECT_GT(body.b, body.g + 0.15f) << "purple";
    const Color wheel = At(shot, Bounds(*screen, "Panel/Slots/SlotBack/Background").x + 12,
                           Bounds(*screen, "Panel/Slots/SlotBack/Background").y + 40);
    EXPECT_GT(wheel.b, wheel.r + 0.2f) << "blue";
    // The pack's first cell is filled (a quality colour, not the cream panel) and the sort button is green.
    auto& equips = *screen->GetComponent<UIEquips>();
    GameObject* first = equips.UIEquipsInPack.front().Get();
    const Rect firstBg = Bounds(*first, "Background");
    // Centre of a 20 x 20 square set in the cell's corner, which is the pixel 10 right and 10 down
    // from the background's top left.
    EXPECT_LT(Centre(shot, Rect{firstBg.x, firstBg.y, 20, 20}).g, 0.8f);
    const Color sort = Centre(shot, Bounds(*screen, "Panel/BottomBar/SortButton"));
    EXPECT_GT(sort.g, sort.b + 0.2f) << "green";
    EXPECT_GT(Share(shot, Bounds(*screen, "Panel/Stats/TextPropertyA"), Color::Hex(0x6B4423), 0.15f), 0.03f)
        << "the cruise line is written";
}

TEST_F(EquipsScreenshot, DetailScreenBelowAndAtTheLevelLimit) {
    struct Case {
        const char* file;
        int id;
        bool atLimit;
    };
    // Each pass opens its own screen, taps the cell of the wanted item and photographs the detail
    // window that appears.
    for (const Case& c : {Case{"equips-detail.png", 1, false}, Case{"equips-detail-max.png", 17, true}}) {
        SCOPED_TRACE(c.file);
        GameObject* screen = Open(UIEquips::kTemplate);
        // Item 1 is worn, so its cell is the body slot. For item 17 the pointer starts as null and
        // the loop over the pack fills it; the !cell test keeps the first match and also leaves
        // the worn slot's cell alone.
        GameObject* cell = c.id == 1 ? Node(*screen, "Panel/Slots/SlotBody") : nullptr;
        // A pack handle may be empty and a cell may hold no item, so both are tested before the id
        // is read.
        for (auto& h : screen->GetComponent<UIEquips>()->UIEquipsInPack)
            if (!cell && h && h->GetComponent<game::UIEquipsEntityInPack>()->equip &&
                h->GetComponent<game::UIEquipsEntityInPack>()->equip->ID == c.id)
                cell = h.Get();
        ASSERT_NE(cell, nullptr);
        // The tap point comes from the cell's rectangle, so the layout is brought up to date
        // before the bounds are read.
        UiSystem::LayoutAll();
        const Vector2 p = cell->GetComponent<RectTransform>()->ScreenBounds().Center();
        input->InjectTouch(0, TouchAction::Down, p);
        // A frame runs between press and release, so the interface handles them as two separate
        // events and can turn them into a tap.
        Frame();
        input->InjectTouch(0, TouchAction::Up, p);
        Frame();
        GameObject* info = Topmost("UIEquipsEntityInfo");
        ASSERT_NE(info, nullptr);
        Image shot = Shoot(c.file);
        ExpectEquipsPartsOnScreen(*info, {"Panel/Frame", "Panel/UpgradeButton", "Panel/ChangeButton", "Panel/Stats"}, 1080, 1920);
        const Color upgrade = Centre(shot, Bounds(*info, "Panel/UpgradeButton"));
        if (c.atLimit) {
            // Grey means red and blue nearly equal, whereas the enabled button's green stands well
            // clear of its blue.
            EXPECT_LT(std::fabs(upgrade.r - upgrade.b), 0.15f) << "grey when it cannot upgrade";
            EXPECT_GT(Share(shot, Bounds(*info, "Panel/LevelMax"), Color::Hex(0xD9601C), 0.15f), 0.03f);
        } else {
            EXPECT_GT(upgrade.g, upgrade.b + 0.2f) << "green when it can";
            EXPECT_GT(Share(shot, Bounds(*info, "Panel/UpgradeGold/Coin"), Color::Hex(0xF5C040), 0.25f), 0.1f);
        }
        // Both windows go before the next pass; otherwise Topmost could find the detail window of
        // the previous item.
        engine::Destroy(info);
        engine::Destroy(screen);
        Frame();
    }
}

// The same Change button leads to two places: from a worn item it opens the list of items to put
// in that slot, and from a pack item it asks which wheel slot to fill.
TEST_F(EquipsScreenshot, ItemChooserAndSlotChooser) {
    GameObject* screen = Open(UIEquips::kTemplate);
    TapNode(*screen, "Panel/Slots/SlotBack");
    GameObject* info = Topmost("UIEquipsEntityInfo");
    ASSERT_NE(info, nullptr);
    TapNode(*info, "Panel/ChangeButton");
    GameObject* chooser = Topmost("UIEquipsSelectEntity");
    ASSERT_NE(chooser, nullptr);
    Image list = Shoot("equips-item-chooser.png");
    ExpectEquipsPartsOnScreen(*chooser, {"Panel/TopBar/CloseButton", "Panel/ListView"}, 1080, 1920);
    auto& select = *chooser->GetComponent<game::UIEquipsSelectEntity>();
    // Entry 1 is read next, so a shorter list has to stop the test here.
    ASSERT_GE(select.Entries().size(), 2u);
    GameObject* second = select.Entries()[1].Get();
    ASSERT_NE(second, nullptr);
    const Color choose = Centre(list, Bounds(*second, "ChangeButton"));
    EXPECT_GT(choose.r, choose.b + 0.4f) << "orange choose button";
    TapNode(*chooser, "Panel/TopBar/CloseButton");
    // The first detail window is removed before the pack cell is tapped, so that the next Topmost
    // call finds the newly opened one.
    engine::Destroy(info);
    Frame();

    GameObject* packCell = screen->GetComponent<UIEquips>()->UIEquipsInPack.front().Get();
    UiSystem::LayoutAll();
    const Vector2 p = packCell->GetComponent<RectTransform>()->ScreenBounds().Center();
    input->InjectTouch(0, TouchAction::Down, p);
    Frame();
    input->InjectTouch(0, TouchAction::Up, p);
    Frame();
    info = Topmost("UIEquipsEntityInfo");
    ASSERT_NE(info, nullptr);
    TapNode(*info, "Panel/ChangeButton");
    GameObject* slots = Topmost("UIEquipsSelectSlot");
    ASSERT_NE(slots, nullptr);
    Image slotShot = Shoot("equips-slot-chooser.png");
    ExpectEquipsPartsOnScreen(*slots, {"Panel/Frame", "Panel/BackWheelButton", "Panel/FrontWheelButton", "Panel/CloseButton"}, 1080, 1920);
    for (const char* button : {"Panel/BackWheelButton", "Panel/FrontWheelButton"}) {
        const Rect r = Bounds(*slots, button);
        // Looks at the middle 40 percent of the button, where the caption sits: on a 300 x 100
        // button that is 120 x 40 pixels starting at 90, 30. The edges and corners stay out of the
        // count.
        EXPECT_GT(Share(slotShot, Rect{r.x + r.width * 0.3f, r.y + r.height * 0.3f, r.width * 0.4f, r.height * 0.4f},
                        Color(1, 1, 1, 1), 0.08f),
                  0.05f)
            << button << ": white caption";
    }
}

// A screen size in pixels. The name goes into both the picture's file name and the test's name, so
// it has to be unique within the list below.
struct EquipsShape {
    const char* name;
    int width, height;
};

// Phone shapes other than the design's 9:16; set before the fixture opens its window.
class EquipsScreenshotShapes : public EquipsScreenshot, public ::testing::WithParamInterface<EquipsShape> {
protected:
    void SetUp() override {
        screenWidth = GetParam().width;
        screenHeight = GetParam().height;
        EquipsScreenshot::SetUp();
    }
};

TEST_P(EquipsScreenshotShapes, EquipmentScreenFitsTheScreen) {
    const EquipsShape& shape = GetParam();
    GameObject* screen = Open(UIEquips::kTemplate);
    ASSERT_NE(screen, nullptr);
    Image shot = Shoot(std::string("equips-screen-") + shape.name + ".png");
    const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
    ExpectEquipsPartsOnScreen(*screen, {"Panel/TopBar/CloseButton", "Panel/TopBar/GoldSlot", "Panel/Preview", "Panel/Slots/SlotBack",
                             "Panel/Slots/SlotFront", "Panel/Stats", "Panel/Pack", "Panel/BottomBar/SortButton",
                             "Panel/BottomBar/SynthesisButton"},
                   w, h);
    // In canvas units: the 1080x1920 design always fits whole, so a taller
    // screen leaves extra height, which the pack takes.
    const float unitsPerPixel = std::max(1080 / w, 1920 / h);
    // Bounds are in pixels and are scaled to canvas units before comparing. At 540 x 1200 the
    // factor is max(2, 1.6) = 2, so the canvas is 1080 x 2400; at 1536 x 2048 it is max(0.70,
    // 0.94), so the canvas is 1440 x 1920.
    const Rect pack = Bounds(*screen, "Panel/Pack");
    // Applies just to screens taller than 9:16. The 3:4 shape gains width instead of height, so it
    // has to meet the lower bound alone.
    if (h / w > 1920.0f / 1080) EXPECT_GT(pack.height * unitsPerPixel, 1000) << "the pack takes the extra height";
    EXPECT_GT(pack.height * unitsPerPixel, 600) << "the pack keeps room for its rows";
}

// The generator puts a letter before the size, giving test names such as s1080x2400. gtest accepts
// letters, digits and underscores there, so a shape name must not contain dashes or spaces.
INSTANTIATE_TEST_SUITE_P(Phones, EquipsScreenshotShapes,
                         ::testing::Values(EquipsShape{"1080x2400", 1080, 2400}, EquipsShape{"540x1200", 540, 1200},
                                           EquipsShape{"1080x2520", 1080, 2520}, EquipsShape{"1536x2048", 1536, 2048}),
                         [](const auto& info) { return std::string("s") + info.param.name; });

} // namespace
} // namespace equip_screens_test
