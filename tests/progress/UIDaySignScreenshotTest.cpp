// The sign-in screen drawn through the real window path (SDL's offscreen
// driver) on a 1080 x 1920 screen over the menu backdrop, saved as PNGs in the
// build folder and checked in a few regions.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "game/race/RaceUiTypes.h"
#include "tests/progress/DaySignTestSupport.h"
#include "tests/screens/ScreenshotSupport.h"

namespace day_sign_test {
namespace {

constexpr int kWidth = 1080, kHeight = 1920;

class UIDaySignScreenshot : public screens_test::WithScreenshots<DaySignScene> {
protected:
    UIDaySignScreenshot() { withMainCanvas = false; }
    void SetUp() override {
        DaySignScene::SetUp();
        if (auto why = OpenWindow("daysign", kWidth, kHeight)) GTEST_SKIP() << *why;
        App::SetScreenSize(kWidth, kHeight);
        MakeMainCanvas();
    }
    static float Brightness(Color c) { return c.r + c.g + c.b; }

    // Every shown node lies on the screen and every caption is at least 36 units.
    static void ExpectNothingCutOffAndLegible(GameObject& screen) {
        for (RectTransform* rect : screen.GetComponentsInChildren<RectTransform>()) {
            if (&rect->GetGameObject() == &screen || rect->GetGameObject().Name() == "Dim") continue;
            const Rect b = rect->ScreenBounds();
            EXPECT_TRUE(b.x >= -0.5f && b.y >= -0.5f && b.x + b.width <= kWidth + 0.5f && b.y + b.height <= kHeight + 0.5f)
                << rect->GetGameObject().Name() << " at " << b.x << ", " << b.y << " size " << b.width << " x " << b.height;
        }
        for (Text* text : screen.GetComponentsInChildren<Text>())
            EXPECT_GE(text->fontSize, 36) << text->GetGameObject().Name();
    }
    // The card's face just inside its lower-left corner, clear of captions and pictures.
    static Color CardFace(const Image& shot, GameObject& screen, const std::string& card) {
        const Rect b = Bounds(screen, card);
        return At(shot, b.x + 24, b.y + 40);
    }
};

TEST_F(UIDaySignScreenshot, ThreeStepsClaimedWithTheClaimPanelOpen) {
    Store(3, 3, true);
    Launch({2024, 6, 4, 9, 0, 0});
    GameObject* screen = game::DialogAlert::GetCustomUI("UIDaySign");
    ASSERT_NE(screen, nullptr);
    Image shot = Shoot("daysign-claim.png");
    ASSERT_EQ(shot.Width(), kWidth);
    UiSystem::LayoutAll();
    ExpectNothingCutOffAndLegible(*screen);

    // Claimed cards are dimmed under a green check; open ones keep their light face.
    for (int n = 1; n <= 6; ++n) {
        const std::string card = "Panel/Day" + std::to_string(n);
        const Color face = CardFace(shot, *screen, card);
        if (n <= 3) {
            EXPECT_LT(Brightness(face), 1.8f) << card;
            const Rect b = Bounds(*screen, card);
            const Color check = At(shot, b.x + b.width / 2 - 40, b.y + b.height * 0.54f);
            EXPECT_GT(check.g, check.r + 0.15f) << card << " check mark";
        } else {
            EXPECT_GT(Brightness(face), 2.6f) << card;
        }
    }
    // The orange header, and the two claim buttons in their own colours.
    const Rect panel = Bounds(*screen, "Panel");
    const Color header = At(shot, panel.x + 120, panel.y + panel.height - 40);
    EXPECT_GT(header.r, 0.9f);
    EXPECT_GT(header.r, header.b + 0.4f);
    const Rect get = Bounds(*screen, "Panel/RewardButtonUI/GetButton");
    const Color orange = At(shot, get.x + 40, get.y + get.height / 2);
    EXPECT_GT(orange.r, orange.b + 0.4f);
    const Rect watch = Bounds(*screen, "Panel/RewardButtonUI/WatchButton");
    const Color green = At(shot, watch.x + watch.width - 40, watch.y + watch.height / 2);
    EXPECT_GT(green.g, green.r + 0.15f);
}

TEST_F(UIDaySignScreenshot, TheSeventhStepWithItsEquipmentBonus) {
    Store(3, 6, true);
    Launch({2024, 6, 4, 9, 0, 0});
    GameObject* screen = game::DialogAlert::GetCustomUI("UIDaySign");
    ASSERT_NE(screen, nullptr);
    Image shot = Shoot("daysign-bonus.png");
    ASSERT_EQ(shot.Width(), kWidth);
    UiSystem::LayoutAll();
    ExpectNothingCutOffAndLegible(*screen);

    // The seventh card is the large one, open, with both bonus items drawn on it.
    const Rect day7 = Bounds(*screen, "Panel/Day7");
    const Rect day6 = Bounds(*screen, "Panel/Day6");
    EXPECT_GT(day7.width, 3 * day6.width);
    EXPECT_GT(Brightness(CardFace(shot, *screen, "Panel/Day7")), 2.2f);
    EXPECT_LT(Brightness(CardFace(shot, *screen, "Panel/Day6")), 1.8f);
    for (const char* item : {"Panel/Day7/Equips/WheelBack", "Panel/Day7/Equips/BodyBack"}) {
        const Rect b = Bounds(*screen, item);
        int coloured = 0;
        for (int y = static_cast<int>(b.y); y < static_cast<int>(b.y + b.height); y += 4)
            for (int x = static_cast<int>(b.x); x < static_cast<int>(b.x + b.width); x += 4) {
                const Color c = At(shot, static_cast<float>(x), static_cast<float>(y));
                coloured += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 0.25f;
            }
        EXPECT_GT(coloured, 100) << item;
    }

    // Claimed: the wheel and body arrive on top of the screen.
    TapNode(*screen, "Panel/RewardButtonUI/GetButton");
    Image claimed = Shoot("daysign-bonus-claimed.png");
    GameObject* equip = Topmost("UIAlertTextureEquip");
    ASSERT_NE(equip, nullptr);
    EXPECT_EQ(Caption(*equip), "天火猎鹰(传说)");
}

TEST_F(UIDaySignScreenshot, TheMenusSignInButtonCarriesTheRedDotWhileTheClaimIsOpen) {
    game::RegisterMenuContent();
    game::RegisterRaceUiTypes();
    Prefs::SetInt("UserAgreePrivacy", 1);
    Launch({2024, 6, 4, 9, 0, 0});
    GameObject* menu = Resources::Instantiate("MainUI");
    ASSERT_NE(menu, nullptr);
    Image shot = Shoot("daysign-menu-dot.png");
    UiSystem::LayoutAll();
    const Rect dot = Bounds(*menu, "PageButtons/DaySignButton/RedDot");
    const Rect button = Bounds(*menu, "PageButtons/DaySignButton");
    EXPECT_GT(dot.x + dot.width / 2, button.x + button.width / 2);
    EXPECT_GT(dot.y + dot.height / 2, button.y + button.height / 2);
    const Color red = At(shot, dot.x + dot.width / 2, dot.y + dot.height / 2);
    EXPECT_GT(red.r, 0.8f);
    EXPECT_LT(red.g + red.b, 0.9f);
}

} // namespace
} // namespace day_sign_test
