/*
 * Loads each race hint by name through DialogAlert::GetCustomUI and checks it as a live object:
 * what it draws, where it sits on a 1080 x 1920 screen, and how long it lasts. The fixture
 * registers the UI types and pictures first, then the templates, then makes the canvas the hints
 * go on. Tests either run through the shared kHints table or take one hint, move time on with
 * Frame and Run, and watch a Handle that turns false once the hint is gone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/CanvasGroup.h"
#include "game/content/race/RaceHintPictures.h"
#include "game/content/riders/RiderPictures.h"
#include "game/props/PropUiTypes.h"
#include "game/props/UIAlertPropAnimator.h"
#include "game/race/RaceHintTypes.h"
#include "game/screens/DialogTexture.h"
#include "game/toolkit/ToolkitUiTypes.h"
#include "tests/screens/ScreensTestSupport.h"

namespace race_test {
namespace {

using namespace engine;
using game::DialogAlert;

struct HintCase {
    const char* name;
    bool floats; // rises and fades with UIAlertPropAnimator, gone after 1 s
};
// Each name is both the key given to GetCustomUI and the trace label of a failure.
// UIAlertTapToDrive is the one entry that does not float: it holds, then fades through its
// CanvasGroup, so its timing has tests of its own further down.
const HintCase kHints[] = {
    {"UIAlertTapToDrive", false},     {"UIAlertSpeedUp", true},        {"UIAlertPropBubble", true},
    {"UIAlertPropRetard", true},      {"UIAlertPropInvincible", true}, {"UIAlertPropInvincibleTime", true},
};

class RaceHints : public screens_test::ScreensScene {
protected:
    // The assertion on RegisterAll is fatal, so with no templates registered the test body does
    // not run and the failure points here rather than at a null hint.
    void SetUp() override {
        ScreensScene::SetUp();
        game::RegisterToolkitUiTypes();
        game::RegisterPropUiTypes();
        game::RegisterRaceHintTypes();
        game::RegisterRiderPictures();
        game::RegisterRaceHintPictures();
        ASSERT_GT(UiTemplates::RegisterAll(), 0);
        MakeMainCanvas();
    }
    // Visits the node itself before its children, so a graphic on the hint's root is counted along
    // with those below it.
    static void Walk(GameObject& node, const std::function<void(GameObject&)>& visit) {
        visit(node);
        for (Transform* child : node.GetTransform().Children()) Walk(child->GetGameObject(), visit);
    }
};

// A hint over the road must not swallow the finger that steers, and must leave the rider in view.
TEST_F(RaceHints, LoadCleanlyTakeNoTouchesAndSitInTheUpperThird) {
    for (const HintCase& c : kHints) {
        SCOPED_TRACE(c.name);
        // Capturing starts before the hint is built and goes on through its first frame, so a
        // warning from either step fails the test with its own text.
        LogCapture log;
        GameObject* hint = DialogAlert::GetCustomUI(c.name);
        ASSERT_NE(hint, nullptr);
        Frame();
        for (const auto& line : log.Lines())
            if (line.level != LogLevel::Info) ADD_FAILURE() << line.text;
        int drawn = 0;
        Walk(*hint, [&](GameObject& node) {
            for (Graphic* g : node.GetComponents<Graphic>()) {
                ++drawn;
                EXPECT_FALSE(g->raycastTarget) << node.Name();
                if (auto* raw = dynamic_cast<RawImage*>(g)) EXPECT_TRUE(raw->texture) << node.Name();
            }
        });
        // Without this, a hint that drew nothing would pass the checks in the walk, as they would
        // never run.
        EXPECT_GT(drawn, 0);
        // Layout is brought up to date before the banner's bounds are read.
        UiSystem::LayoutAll();
        const Rect banner = Node(*hint, "Banner")->GetComponent<RectTransform>()->ScreenBounds();
        // Screen y grows upwards, so the banner's centre must be above 1152 of 1920 pixels while
        // its top edge stays below 1920.
        EXPECT_GT(banner.Center().y, 1920 * 0.6f);
        EXPECT_LT(banner.y + banner.height, 1920.0f);
        EXPECT_LE(banner.x + banner.width, 1080.0f);
        // The left edge must lie beyond 370 and the right edge at 1080 or less, which leaves the
        // banner at most 710 pixels of width.
        EXPECT_GT(banner.x, 20 + 350) << "beside the standings column, not over it";
        Destroy(hint);
        Frame();
    }
}

TEST_F(RaceHints, FloatingHintsFadeEveryPictureAndLeaveAfterASecond) {
    for (const HintCase& c : kHints) {
        if (!c.floats) continue;
        SCOPED_TRACE(c.name);
        GameObject* hint = DialogAlert::GetCustomUI(c.name);
        ASSERT_NE(hint, nullptr);
        auto* animator = hint->GetComponent<game::UIAlertPropAnimator>();
        ASSERT_NE(animator, nullptr);
        // Every picture of the hint fades with it; one left out would pop off at the end.
        int pictures = 0;
        Walk(*hint, [&](GameObject& node) { pictures += node.GetComponent<RawImage>() != nullptr; });
        // Empty slots are not counted, so a null entry in rawImages cannot stand in for a picture.
        int listed = 0;
        for (const auto& image : animator->rawImages) listed += image.Get() != nullptr;
        EXPECT_EQ(listed, pictures);
        const Handle<GameObject> alive = hint;
        // The two looks fall at 0.9 s and 1.2 s, either side of the 1 s life, with room for the
        // length of a frame.
        Run(0.9f);
        EXPECT_TRUE(alive);
        Run(0.3f);
        EXPECT_FALSE(alive);
    }
}

// Sampled at 2 s, 2.45 s and 2.95 s: before the 2.2 s hold ends, when alpha must be exactly 1,
// then partway through the fade, then after the hint is gone.
TEST_F(RaceHints, TapToDriveStaysReadableThenFadesAway) {
    GameObject* hint = DialogAlert::GetCustomUI("UIAlertTapToDrive");
    ASSERT_NE(hint, nullptr);
    const Handle<GameObject> alive = hint;
    Run(2);
    EXPECT_EQ(CanvasGroup::AlphaAt(*hint), 1);
    Run(0.45f);
    EXPECT_GT(CanvasGroup::AlphaAt(*hint), 0);
    EXPECT_LT(CanvasGroup::AlphaAt(*hint), 1);
    Run(0.5f);
    EXPECT_FALSE(alive);
}

// A player already driving does not need telling: holding the throttle ends the
// hold at once, by a finger on the road or by a key; a finger on a button does not.
TEST_F(RaceHints, TapToDriveFadesAtOnceWhenThePlayerIsAlreadyDriving) {
    struct Case {
        const char* how;
        // Split in two so that the input stays down while time runs between them.
        std::function<void(InputSystem&)> hold, release;
        bool ends;
    };
    const Vector2 road{540, 500};
    // The last row is the control: it shows that the hint does not leave within the first second
    // by itself, so the other rows owe their result to the input.
    const Case cases[] = {
        {"a finger on the road", [&](InputSystem& in) { in.InjectTouch(0, TouchAction::Down, road); },
         [&](InputSystem& in) { in.InjectTouch(0, TouchAction::Up, road); }, true},
        {"the Up key", [](InputSystem& in) { in.InjectKey(Key::Up, true); },
         [](InputSystem& in) { in.InjectKey(Key::Up, false); }, true},
        {"nothing held", [](InputSystem&) {}, [](InputSystem&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        GameObject* hint = DialogAlert::GetCustomUI("UIAlertTapToDrive");
        ASSERT_NE(hint, nullptr);
        const Handle<GameObject> alive = hint;
        Run(0.3f);
        c.hold(*input);
        Run(0.7f); // past the fade, well inside the 2.2 s hold
        // One second has passed here, 0.3 s before the input and 0.7 s with it. The hint must be
        // gone exactly when the case says the input ends it.
        EXPECT_EQ(!alive, c.ends);
        c.release(*input);
        // Enough for the untouched hint to run through its own hold and fade, so no case leaves
        // one behind for the next.
        Run(3);
        EXPECT_FALSE(alive);
    }
}

TEST_F(RaceHints, BubbleShowsTheTrappedRidersPortraitInsideTheBubble) {
    GameObject* hint = DialogAlert::GetCustomUI("UIAlertPropBubble");
    ASSERT_NE(hint, nullptr);
    auto* dialog = hint->GetComponentInChildren<game::DialogTexture>(true);
    ASSERT_NE(dialog, nullptr);
    const auto bubble = Resources::Load<Texture>("PropBubble");
    const auto portrait = Resources::Load<Texture>("portrait4");
    // The second argument must end up on the Bubble node and the third on Portrait. Checking each
    // node against its own texture catches a swap.
    dialog->AddInfo("", bubble, portrait);
    EXPECT_EQ(Node(*hint, "Banner/Bubble")->GetComponent<RawImage>()->texture, bubble);
    EXPECT_EQ(Node(*hint, "Banner/Portrait")->GetComponent<RawImage>()->texture, portrait);
    // The bubble is drawn over the portrait.
    EXPECT_GT(Node(*hint, "Banner/Bubble")->GetTransform().GetSiblingIndex(),
              Node(*hint, "Banner/Portrait")->GetTransform().GetSiblingIndex());
}

} // namespace
} // namespace race_test
