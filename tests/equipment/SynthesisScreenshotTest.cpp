// The synthesis screen drawn through the real window path (SDL's offscreen
// driver) at 1080 x 1920 over the menu backdrop, saved as PNGs in the build
// folder and checked in its named regions: three placed items with the merge
// button, and one placed item with the non-matching cells locked.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/equipment/UIEquipsEntityInSynthesis.h"
#include "game/equipment/UIEquipsSynthesis.h"
#include "game/toolkit/ToolkitUiTypes.h"
#include "tests/equipment/EquipScreensTestSupport.h"
#include "tests/screens/ScreenshotSupport.h"

namespace equip_screens_test {
namespace {

using game::UIEquipsEntityInSynthesis;
using game::UIEquipsSynthesis;
using Q = EquipLevelType;
constexpr int kShotWidth = 1080, kShotHeight = 1920;

class SynthesisScreenshot : public screens_test::WithScreenshots<EquipScreensScene> {
protected:
    GameObject* screen = nullptr;
    UIEquipsSynthesis* synthesis = nullptr;

    void SetUp() override {
        EquipScreensScene::SetUp();
        game::RegisterToolkitUiTypes();
        if (auto why = OpenWindow("synthesis", kShotWidth, kShotHeight)) GTEST_SKIP() << *why;

        using equip_test::Item;
        const EquipType wheel = EquipType::MotorcycleWheel, body = EquipType::MotorcycleBody;
        WriteInventory({Item(0, wheel, 2, Q::Common, 4), Item(1, wheel, 5, Q::Common, 11), Item(2, wheel, 7, Q::Common),
                        Item(3, body, 0, Q::Common, 2), Item(4, body, 1, Q::Rare, 20), Item(5, wheel, 9, Q::Rare, 8),
                        Item(6, wheel, 12, Q::Legend, 30), Item(7, body, 2, Q::Epic, 55), Item(8, wheel, 3, Q::Common, 1),
                        Item(9, wheel, 14, Q::Epic, 9), Item(10, body, 0, Q::Common), Item(11, wheel, 17, Q::Legend, 3)});
        Equip3(0, 3, 5);
        screen = Open(UIEquipsSynthesis::kTemplate);
        ASSERT_NE(screen, nullptr);
        synthesis = screen->GetComponent<UIEquipsSynthesis>();
    }
    UIEquipsEntityInSynthesis* CellOf(int id) const {
        for (const auto& handle : synthesis->UIEquipsInPack)
            if (GameObject* o = handle.Get())
                if (auto* cell = o->GetComponent<UIEquipsEntityInSynthesis>(); cell && cell->equip() && cell->equip()->ID == id)
                    return cell;
        return nullptr;
    }
    void TapItem(int id) {
        UIEquipsEntityInSynthesis* cell = CellOf(id);
        ASSERT_NE(cell, nullptr) << id;
        UiSystem::LayoutAll();
        const Vector2 p = cell->GetGameObject().GetComponent<RectTransform>()->ScreenBounds().Center();
        input->InjectTouch(0, TouchAction::Down, p);
        Frame();
        input->InjectTouch(0, TouchAction::Up, p);
        Frame();
    }

    Rect Bounds(GameObject& node) const { return node.GetComponent<RectTransform>()->ScreenBounds(); }
    Rect Bounds(const std::string& path) const {
        GameObject* node = Node(*screen, path);
        EXPECT_NE(node, nullptr) << path;
        return node ? Bounds(*node) : Rect{};
    }
    // The mean colour of part of a rectangle, given as fractions of it from its lower-left
    // corner (its middle half by default).
    static Color Mean(const Image& shot, Rect r, Rect part = {0.25f, 0.25f, 0.5f, 0.5f}) {
        float red = 0, green = 0, blue = 0;
        int n = 0;
        const int y0 = static_cast<int>(r.y + r.height * part.y), y1 = static_cast<int>(r.y + r.height * (part.y + part.height));
        const int x0 = static_cast<int>(r.x + r.width * part.x), x1 = static_cast<int>(r.x + r.width * (part.x + part.width));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n) {
                const Color c = shot.GetPixel(x, shot.Height() - 1 - y);
                red += c.r, green += c.g, blue += c.b;
            }
        return n ? Color(red / n, green / n, blue / n) : Color();
    }
    static float Luma(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }
};

TEST_F(SynthesisScreenshot, ThreePlacedWheelsShowTheMergeButton) {
    TapItem(0);
    TapItem(1);
    TapItem(2);
    Image shot = Shoot("synthesis-merge.png");
    ASSERT_EQ(shot.Width(), kShotWidth);

    // The green merge button.
    const Color merge = Mean(shot, Bounds("Panel/EquipsSynthesisUI/MergeButton"));
    EXPECT_GT(merge.g, merge.r + 0.1f);
    EXPECT_GT(merge.g, merge.b + 0.2f);
    // Each slot shows the grey Common background, not the pale empty frame.
    for (const char* slot : {"Panel/Slots/SlotA/Background", "Panel/Slots/SlotB/Background", "Panel/Slots/SlotC/Background"}) {
        const Rect r = Bounds(slot);
        EXPECT_GT(r.width, 150) << slot;
        EXPECT_LT(Luma(Mean(shot, r)), 0.75f) << slot << " is filled, not the pale frame";
    }
    // The picked cells wear the green check mark.
    const Color check = Mean(shot, Bounds(*CellOf(1)->SelectFlag));
    EXPECT_GT(check.g, check.r + 0.15f);
}

TEST_F(SynthesisScreenshot, TheMergeResultPopsUpOnTheNewQualitysBackground) {
    TapItem(0);
    TapItem(1);
    TapItem(2);
    TapNode(*screen, "Panel/EquipsSynthesisUI/MergeButton");
    GameObject* result = Topmost(UIEquipsSynthesis::kResultTemplate);
    ASSERT_NE(result, nullptr);
    Image shot = Shoot("synthesis-result.png");
    ASSERT_EQ(shot.Width(), kShotWidth);
    // Rare is blue: the frame of the background behind the new wheel.
    const Color back = Mean(shot, Bounds(*Node(*result, "Panel/Back")), {0.03f, 0.3f, 0.04f, 0.4f});
    EXPECT_GT(back.b, back.r + 0.2f);
}

TEST_F(SynthesisScreenshot, OnePlacedBodyLocksEveryWheel) {
    TapItem(3);
    Image shot = Shoot("synthesis-locks.png");
    ASSERT_EQ(shot.Width(), kShotWidth);

    // Along its bottom edge, clear of icon and padlock, a locked Common wheel is much
    // darker than the matching Common body.
    const Rect edge{0.2f, 0.02f, 0.6f, 0.05f};
    const float locked = Luma(Mean(shot, Bounds(CellOf(2)->RawImageBackground->GetGameObject()), edge));
    const float open = Luma(Mean(shot, Bounds(CellOf(10)->RawImageBackground->GetGameObject()), edge));
    EXPECT_LT(locked, open - 0.2f);
    // No merge button: the panel's cream shows where it would be.
    const Color where = Mean(shot, Bounds("Panel/EquipsSynthesisUI"));
    EXPECT_GT(Luma(where), 0.8f);
    // The match hint is drawn in brown glyphs on the cream panel.
    const Rect hint = Bounds("Panel/Hint");
    int ink = 0;
    for (int y = static_cast<int>(hint.y); y < static_cast<int>(hint.y + hint.height); ++y)
        for (int x = static_cast<int>(hint.x); x < static_cast<int>(hint.x + hint.width); ++x)
            ink += Luma(shot.GetPixel(x, shot.Height() - 1 - y)) < 0.5f;
    EXPECT_GT(ink, 3000);
}

} // namespace
} // namespace equip_screens_test
