/*
 * Drives BScroll through simulated touches and frames and reads back where its content ends up.
 * SetPos lays the items out and fixes the limits or pages; after that a drag moves the content,
 * and a release either turns a page or leaves inertia, with a spring that pulls the content back
 * to its page or limit. The fixture supplies a mask, a scroll inside it and a record of page
 * reports. Tests that need other settings create further scrolls under the same mask, and these do
 * not write to that record.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "game/toolkit/BScroll.h"
#include "tests/toolkit/ToolkitTestSupport.h"

using namespace engine;
using game::BScroll;
using Type = game::BScroll::Type;

namespace {

// A 400 x 300 mask holding the scrolled content; pages 240 wide with the defaults.
class BScrollView : public toolkit_test::ToolkitScene {
protected:
    RectTransform* mask = nullptr;
    BScroll* scroll = nullptr;
    std::vector<int> pages; // every page-change report

    void SetUp() override {
        ToolkitScene::SetUp();
        // The mask gets its size before any SetPos call, because a scroll measures its mask once
        // and keeps the result.
        mask = RectTransform::Create("Mask");
        mask->SetSizeDelta({400, 300});
        mask->GetGameObject().AddComponent<Mask>();
        scroll = GameObject::Create("Content", &mask->GetTransform())->AddComponent<BScroll>();
        scroll->OnPageChangeEvent.Add([this](int page) { pages.push_back(page); });
    }

    // The items start without a parent at (999, 999), so one that SetPos did not place can be
    // recognised.
    std::vector<Transform*> Items(int n) {
        std::vector<Transform*> items;
        for (int i = 0; i < n; ++i)
            items.push_back(&Make("Item" + std::to_string(i), {999, 999, 0})->GetTransform());
        return items;
    }
    // Type and counts must be set before SetPos, which lays out by them. SetPos also reports the
    // current page, so the record is cleared afterwards and a test sees only its own reports.
    void Paged(int pageCount) {
        scroll->type = Type::Page;
        scroll->pageCount = pageCount;
        scroll->colCount = 2;
        scroll->SetPos(Items(pageCount * 2), {1, 1, 1});
        pages.clear();
    }
    float X() const { return scroll->GetTransform().LocalPosition().x; }
    float Y() const { return scroll->GetTransform().LocalPosition().y; }
    // The height stays the same, so only the horizontal distance decides what the release does.
    void Swipe(float fromX, float toX) {
        Touch(TouchAction::Down, {fromX, 960});
        Touch(TouchAction::Move, {toX, 960});
        Touch(TouchAction::Up, {toX, 960});
    }
};

TEST_F(BScrollView, LaysItemsOutFromTheMasksTopLeftCorner) {
    struct Case {
        const char* name;
        Type type;
        int items;
        int colCount;
        Vector3 itemScale;
        std::vector<Vector2> expected; // positions of the placed items, in order
        float endLimit;
        int rowCount;
    };
    // The mask's corner is at (-200, 150). A margin of 10 and half an item of 50 put the first
    // centre at (-140, 90), and items follow every 110. The second page starts 240 further, at
    // 100. At half scale the half item is 25 and the step 60, hence -165 and -105.
    const Case cases[] = {
        {"two pages of two", Type::Page, 4, 2, {1, 1, 1}, {{-140, 90}, {-30, 90}, {100, 90}, {210, 90}}, 0, 1},
        {"horizontal at half scale", Type::FreeHorizontal, 3, 1, {0.5f, 0.5f, 1}, {{-165, 115}, {-105, 115}, {-45, 115}},
         400 - 60 * 3 - 10, 1},
        {"vertical, seven in threes", Type::FreeVertical, 7, 3, {1, 1, 1},
         {{-140, 90}, {-30, 90}, {80, 90}, {-140, -20}, {-30, -20}, {80, -20}}, 10 + 110 * 2 - 300, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BScroll* s = GameObject::Create(c.name, &mask->GetTransform())->AddComponent<BScroll>();
        s->type = c.type;
        s->colCount = c.colCount;
        s->pageCount = 2;
        const auto items = Items(c.items);
        s->SetPos(items, c.itemScale);
        EXPECT_EQ(s->MaskSize(), (Vector2{400, 300}));
        for (size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(i);
            // Only full rows are placed in the vertical case: seven items in threes make two rows,
            // and the seventh stays untouched.
            if (i < c.expected.size()) {
                EXPECT_EQ(items[i]->Parent(), &s->GetTransform());
                EXPECT_EQ(items[i]->LocalPosition(), (Vector3{c.expected[i].x, c.expected[i].y, 0}));
                EXPECT_EQ(items[i]->LocalScale(), c.itemScale);
            } else {
                EXPECT_EQ(items[i]->Parent(), nullptr) << "left alone";
                EXPECT_EQ(items[i]->LocalPosition(), (Vector3{999, 999, 0}));
            }
        }
        // Paged content rests on page positions, so the 0 in that row's endLimit is only a filler.
        if (c.type != Type::Page) {
            EXPECT_EQ(s->endLimit, c.endLimit);
        }
        EXPECT_EQ(s->rowCount, c.rowCount);
    }
}

TEST_F(BScrollView, TheMaskSizeFollowsTheMasksScaleIsKeptAndAMissingMaskIsReported) {
    mask->GetTransform().SetLocalScale({2, 1, 1});
    scroll->SetPos(Items(1), {1, 1, 1});
    // The x scale of 2 multiplies both sides: the height becomes 600 although the y scale is 1.
    EXPECT_EQ(scroll->MaskSize(), (Vector2{800, 600}));
    EXPECT_EQ(pages, (std::vector<int>{0})) << "a layout reports the current page";
    mask->SetSizeDelta({10, 10});
    scroll->SetPos(Items(1), {1, 1, 1});
    EXPECT_EQ(scroll->MaskSize(), (Vector2{800, 600})) << "found once, then reused";

    LogCapture log;
    auto* loose = Make("Loose")->AddComponent<BScroll>();
    const auto items = Items(1);
    loose->SetPos(items, {1, 1, 1});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "BScroll的父级找不到Mask"));
    // Without a mask the size is zero and the corner falls on the origin, which leaves the 10 + 50
    // offset on each axis.
    EXPECT_EQ(items[0]->LocalPosition(), (Vector3{60, -60, 0})) << "laid out for a mask of no size";
}

TEST_F(BScrollView, ReleaseSwipesTurnOnePageWithinTheRange) {
    struct Case {
        const char* name;
        int startPage;
        float dx;
        int page;
        bool reported;
    };
    // The two distances lie on either side of the 5 % threshold: 100 turns a page and 50 does not.
    // At either end a long enough swipe keeps the page and reports nothing.
    const Case cases[] = {
        {"to the next page", 0, -100, 1, true},
        {"to the previous page", 2, 100, 1, true},
        {"shorter than 5 % of the width", 1, -50, 1, false},
        {"before the first page", 0, 100, 0, false},
        {"past the last page", 2, -100, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Paged(3);
        scroll->SetPageIndex(c.startPage);
        // The content has to settle on the start page before the swipe, and the report from
        // SetPageIndex must be gone before the swipe's own is checked.
        Frames(60);
        pages.clear();
        Swipe(540, 540 + c.dx);
        EXPECT_EQ(scroll->CurrentPageIndex(), c.page);
        EXPECT_EQ(pages, c.reported ? std::vector<int>{c.page} : std::vector<int>{});
        Frames(60);
        EXPECT_NEAR(X(), -240.0f * c.page, 1e-3) << "settled on the page";
    }
}

TEST_F(BScrollView, TheContentFollowsTheFingerAndSpringsToThePageBy35PercentAFrame) {
    Paged(3);
    Touch(TouchAction::Down, {600, 960});
    Touch(TouchAction::Move, {570, 960});
    EXPECT_EQ(X(), -30);
    Touch(TouchAction::Move, {560, 900});
    EXPECT_EQ(X(), -40) << "only x follows in paged mode";
    EXPECT_EQ(Y(), 0);
    Touch(TouchAction::Up, {560, 900});
    EXPECT_EQ(scroll->CurrentPageIndex(), 0);
    // The release already takes the first spring step. The drag of 40 is too short to turn the
    // page, so the target stays 0 and x goes from -40 to -26, then to -16.9 in the next frame.
    EXPECT_FLOAT_EQ(X(), -40 + 0.35f * 40);
    Frame();
    EXPECT_FLOAT_EQ(X(), -26 + 0.35f * 26);
}

TEST_F(BScrollView, PageOperationsWrapAndReportAndSetPageIndexTakesAnyIndex) {
    struct Case {
        const char* name;
        int start;
        void (BScroll::*op)();
        int page;
    };
    const Case cases[] = {
        {"next on the last page", 2, &BScroll::NextPage, 0},
        {"previous on the first page", 0, &BScroll::PriviousPage, 2},
        {"next in the middle", 1, &BScroll::NextPage, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Paged(3);
        scroll->SetPageIndex(c.start);
        pages.clear();
        (scroll->*c.op)();
        EXPECT_EQ(scroll->CurrentPageIndex(), c.page);
        EXPECT_EQ(pages, std::vector<int>{c.page});
    }
    scroll->SetPageIndex(7);
    scroll->SetPageIndex(-1);
    // The leading 2 is left from the last table row. The indices 7 and -1 are outside the three
    // pages and are reported unchanged.
    EXPECT_EQ(pages, (std::vector<int>{2, 7, -1}));
}

TEST_F(BScrollView, ANarrowFreeListAlwaysSpringsBackToZero) {
    scroll->SetPos(Items(2), {1, 1, 1});
    // Two items give 400 - 110 * 2 - 10 = 170. A positive limit means the content is narrower than
    // the mask, so there is nothing to scroll to on either side.
    ASSERT_GT(scroll->endLimit, 0);
    for (float dx : {-150.0f, 150.0f}) {
        SCOPED_TRACE(dx);
        Swipe(540, 540 + dx);
        Frames(80);
        EXPECT_NEAR(X(), 0, 1e-3);
    }
}

TEST_F(BScrollView, AFastReleaseKeepsGoingWithInertiaThatKeeps80PercentAFrame) {
    scroll->SetPos(Items(20), {1, 1, 1});
    // Starting at -500 keeps the content well between 0 and -1810, so no spring mixes with the
    // inertia.
    scroll->LocateToPoxX(-500);
    Touch(TouchAction::Down, {500, 960});
    Touch(TouchAction::Move, {440, 960});
    EXPECT_EQ(X(), -560);
    Touch(TouchAction::Up, {440, 960});
    float expected = -560, delta = -60;
    for (int frame = 0; frame < 5; ++frame) {
        // The last drag step of -60 shrinks before it is applied: -48 gives -608, then -38.4 gives
        // -646.4. The release has taken the first of these steps, so the check comes before
        // Frame().
        delta *= 0.8f;
        expected += delta;
        EXPECT_NEAR(X(), expected, 1e-3) << frame;
        Frame();
    }
}

TEST_F(BScrollView, BeyondALimitTheContentIsPulledBack35PercentOfTheOvershoot) {
    struct Case {
        const char* name;
        Type type;
        int items;
        float start;
        float next;
    };
    // Horizontal: 20 items make endLimit -1810; vertical: 12 items in threes make it 150.
    const Case cases[] = {
        {"left of the start", Type::FreeHorizontal, 20, 50, 50 - 0.35f * 50},
        {"past the end", Type::FreeHorizontal, 20, -1900, -1900 + 0.35f * 90},
        {"inside the range", Type::FreeHorizontal, 20, -900, -900},
        {"above the start", Type::FreeVertical, 12, -20, -20 + 0.35f * 20},
        {"past the bottom", Type::FreeVertical, 12, 200, 200 - 0.35f * 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BScroll* s = GameObject::Create(c.name, &mask->GetTransform())->AddComponent<BScroll>();
        s->type = c.type;
        s->colCount = 3;
        s->SetPos(Items(c.items), {1, 1, 1});
        if (c.type == Type::FreeHorizontal)
            s->LocateToPoxX(c.start);
        else
            s->LocateToPoxY(c.start);
        Frame();
        const Vector3 p = s->GetTransform().LocalPosition();
        EXPECT_FLOAT_EQ(c.type == Type::FreeHorizontal ? p.x : p.y, c.next);
        Destroy(&s->GetGameObject());
    }
}

TEST_F(BScrollView, AfterAFlingTheContentComesToRestExactlyOnItsLimitOrPage) {
    // A list still creeping by a billionth of a unit keeps the screen redrawing.
    struct Case {
        const char* name;
        Type type;
        float fromX, toX; // the swipe
        float rest;
    };
    // 20 items in one row make endLimit -1810; pages are 240 wide.
    const Case cases[] = {
        {"flung back past the start", Type::FreeHorizontal, 300, 600, 0},
        {"flung past the end", Type::FreeHorizontal, 900, 100, -1810},
        {"a page turned", Type::Page, 700, 400, -240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BScroll* s = GameObject::Create(c.name, &mask->GetTransform())->AddComponent<BScroll>();
        s->type = c.type;
        if (c.type == Type::Page) {
            s->pageCount = 3;
            s->colCount = 2;
            s->SetPos(Items(6), {1, 1, 1});
        } else {
            s->SetPos(Items(20), {1, 1, 1});
            // The second case starts at -1700, near the end, so its drag of -800 runs far past
            // -1810. The first starts at 0 and is dragged the other way.
            s->LocateToPoxX(c.type == Type::FreeHorizontal && c.rest < 0 ? -1700 : 0);
        }
        Touch(TouchAction::Down, {c.fromX, 960});
        Touch(TouchAction::Move, {c.toX, 960});
        Touch(TouchAction::Up, {c.toX, 960});
        int frames = 0;
        // NAN equals nothing, so the first pass cannot stop the loop. Later passes stop once two
        // frames give exactly the same x; a tolerance would accept content that still creeps.
        for (float last = NAN; frames < 90; ++frames) {
            const float x = s->GetTransform().LocalPosition().x;
            if (x == last) break;
            last = x;
            Frame();
        }
        EXPECT_LT(frames, 90) << "still moving after 1.5 s";
        // Standing still is not enough, since the content could have stopped short of its target.
        EXPECT_EQ(s->GetTransform().LocalPosition().x, c.rest);
        if (c.type != Type::Page) EXPECT_EQ(s->TouchDelta(), Vector3{}) << "the inertia is spent";
        Destroy(&s->GetGameObject());
    }
}

TEST_F(BScrollView, TouchLimitsKeepPressesOutsideFromStartingADrag) {
    scroll->SetPos(Items(20), {1, 1, 1});
    scroll->touchLimitL = 0.5f;
    // The press position decides, so the whole gesture is ignored, moves included.
    Touch(TouchAction::Down, {300, 960}); // left half
    Touch(TouchAction::Move, {200, 960});
    EXPECT_FALSE(scroll->IsTouching());
    EXPECT_EQ(X(), 0);
    Touch(TouchAction::Up, {200, 960});

    Touch(TouchAction::Down, {800, 960});
    Touch(TouchAction::Move, {700, 960});
    EXPECT_TRUE(scroll->IsTouching());
    EXPECT_EQ(X(), -100);
}

TEST_F(BScrollView, AReleaseOfAPressOutsideTheLimitsTurnsNoPage) {
    Paged(3);
    scroll->SetPageIndex(1);
    scroll->touchLimitL = 0.5f;
    // A leftward swipe of 200 would be long enough to turn to page 2 had the press been inside the
    // limits. The one report comes from SetPageIndex.
    Swipe(300, 100);
    EXPECT_EQ(scroll->CurrentPageIndex(), 1);
    EXPECT_EQ(pages, std::vector<int>{1});
}

TEST_F(BScrollView, LockFreezesEverythingAndEnablingClearsTheInertia) {
    scroll->SetPos(Items(20), {1, 1, 1});
    // At 50 the content is beyond its start and would spring back in the next frame, so staying
    // there shows that the lock stops the spring as well as the drag.
    scroll->LocateToPoxX(50);
    scroll->Lock(true);
    Frames(10);
    Swipe(540, 400);
    EXPECT_EQ(X(), 50);
    scroll->Lock(false);
    Frames(80);
    EXPECT_NEAR(X(), 0, 1e-3);

    scroll->LocateToPoxX(-500);
    Touch(TouchAction::Down, {500, 960});
    Touch(TouchAction::Move, {400, 960});
    Touch(TouchAction::Up, {400, 960});
    ASSERT_NE(scroll->TouchDelta().x, 0);
    scroll->SetEnabled(false);
    scroll->SetEnabled(true);
    // The content is still inside its range here, so leftover inertia would be the one thing able
    // to move it in the next frame.
    EXPECT_EQ(scroll->TouchDelta(), Vector3{});
    const float x = X();
    Frame();
    EXPECT_EQ(X(), x) << "no drift after the inertia was cleared";
}

} // namespace
