/*
 * Checks the arithmetic that turns anchors, pivot, size delta and anchored position into
 * rectangles, local positions and screen pixels. A table covers single parent and child pairs; the
 * other tests cover nesting under a canvas, resizing, direct writes to the transform, scale and
 * rotation, and the helper setters. Expected numbers are worked out by hand from the parent's
 * size, with y pointing up and local space centred on the pivot. Local layout is read straight
 * after the setters, while a change of screen size needs a frame first.
 */
#include <gtest/gtest.h>

#include "tests/ui/UiTestSupport.h"

using namespace engine;
using ui_test::ExpectRect;

namespace {

// One row of the layout table. The child's size is the anchor span plus sizeDelta: anchors from
// 0.25 to 0.75 on a 400 px wide parent span 200 px, and a zero delta leaves it at 200.
struct LayoutCase {
    const char* name;
    Vector2 parentPivot;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // Measured from the child's own pivot, so the corner is minus pivot times size. A 380 x 260
    // child with a centred pivot starts at (-190, -130).
    Rect rect;            // child's own local rectangle
    // The anchored position counts from a reference point inside the anchor span, chosen by the
    // child's pivot. In the last row pivot x = 1 picks the 0.75 anchor, which is 300 px from the
    // parent's left edge and 100 from its centre; adding -5 gives 95.
    Vector2 localPosition; // child's pivot in the parent's local space
};

// Parent: 400 x 300 with the given pivot.
const LayoutCase kLayoutCases[] = {
    {"centred, fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50},
     {-50, -25, 100, 50}, {10, 20}},
    {"top-left corner, pivot on it", {0.5f, 0.5f}, {0, 1}, {0, 1}, {0, 1}, {5, -5}, {80, 40}, {0, -40, 80, 40}, {-195, 145}},
    {"full stretch with margins", {0.5f, 0.5f}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40},
     {-190, -130, 380, 260}, {0, 0}},
    {"bottom bar stretched sideways", {0.5f, 0.5f}, {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-10, 60},
     {-195, 0, 390, 60}, {0, -140}},
    {"parent pivot at its lower-left", {0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100},
     {-50, -50, 100, 100}, {200, 150}},
    {"partial stretch, pivot lower-right", {0.5f, 0.5f}, {0.25f, 0}, {0.75f, 1}, {1, 0}, {-5, 5}, {0, 0},
     {-200, 0, 200, 300}, {95, -145}},
};

class RectLayout : public ui_test::UiScene {};

TEST_F(RectLayout, AnchorsPivotsAndStretchFollowTheParentRect) {
    for (const LayoutCase& c : kLayoutCases) {
        RectTransform* parent = RectTransform::Create("Parent");
        parent->SetSizeDelta({400, 300});
        parent->SetPivot(c.parentPivot);
        RectTransform* child = RectTransform::Create("Child", &parent->GetTransform());
        child->SetAnchors(c.anchorMin, c.anchorMax);
        child->SetPivot(c.pivot);
        child->SetSizeDelta(c.sizeDelta);
        child->SetAnchoredPosition(c.anchoredPosition);
        ExpectRect(child->Rect(), c.rect, c.name);
        // Read without running a frame, so the setters alone must have brought the transform up to
        // date.
        Vector3 local = child->GetTransform().LocalPosition();
        EXPECT_NEAR(local.x, c.localPosition.x, 1e-3f) << c.name;
        EXPECT_NEAR(local.y, c.localPosition.y, 1e-3f) << c.name;
        // Every row reuses the names Parent and Child, so the old pair is removed before the next
        // one is built.
        Destroy(&parent->GetGameObject());
        Frame();
    }
}

TEST_F(RectLayout, NestedRectsMapToScreenPixelsThroughTheCanvas) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* panel = RectTransform::Create("Panel", &canvas->GetTransform());
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetSizeDelta({-200, -200}); // 100 px margins
    RectTransform* badge = RectTransform::Create("Badge", &panel->GetTransform());
    badge->SetAnchors({1, 1}, {1, 1});
    badge->SetPivot({1, 1});
    badge->SetSizeDelta({50, 50});
    // The panel's upper-right corner is at (980, 1820). Ten pixels in from there puts the badge's
    // pivot, its own upper-right corner, at (970, 1810), so its lower-left corner is at (920,
    // 1760).
    badge->SetAnchoredPosition({-10, -10});

    ExpectRect(canvas->GetRectTransform()->ScreenBounds(), {0, 0, 1080, 1920}, "canvas");
    ExpectRect(panel->ScreenBounds(), {100, 100, 880, 1720}, "panel");
    ExpectRect(badge->ScreenBounds(), {920, 1760, 50, 50}, "badge");

    // Resizing the screen moves everything once the canvas refreshes (every frame).
    App::SetScreenSize(720, 1280);
    Frame();
    ExpectRect(panel->ScreenBounds(), {100, 100, 520, 1080}, "panel after resize");
    ExpectRect(badge->ScreenBounds(), {560, 1120, 50, 50}, "badge after resize");
}

TEST_F(RectLayout, AParentResizeMovesAnchoredChildrenAtOnce) {
    RectTransform* parent = RectTransform::Create("Parent");
    parent->SetSizeDelta({400, 300});
    RectTransform* corner = RectTransform::Create("Corner", &parent->GetTransform());
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetAnchoredPosition({-20, -30});
    // The parent's upper-right corner moves from (200, 150) to (300, 250) around its centred
    // pivot. The child's offset of (-20, -30) is kept, so its local position goes from (180, 120)
    // to (280, 220).
    parent->SetSizeDelta({600, 500});
    // Readers of the Transform see the new layout without waiting for a frame.
    EXPECT_EQ(corner->GetTransform().LocalPosition(), (Vector3{280, 220, 0}));
    EXPECT_EQ(corner->AnchoredPosition(), (Vector2{-20, -30}));
}

TEST_F(RectLayout, DirectTransformWritesBecomeTheAnchoredPosition) {
    RectTransform* parent = RectTransform::Create("Parent");
    parent->SetSizeDelta({400, 300});
    RectTransform* child = RectTransform::Create("Child", &parent->GetTransform());
    child->SetAnchors({0, 0}, {0, 0}); // reference point at (-200, -150)
    // Writing the local position works the layout backwards: (-150, -100) minus the reference
    // point (-200, -150) is stored as the anchored position (50, 50), and z passes through
    // unchanged.
    child->GetTransform().SetLocalPosition({-150, -100, 7}); // a tween or a scroll view writes this
    EXPECT_EQ(child->AnchoredPosition3D(), (Vector3{50, 50, 7}));
    // The reference point moves to x = -400, and the stored 50 gives -350.
    parent->SetSizeDelta({800, 300}); // the adopted offset stays relative to its anchor
    EXPECT_EQ(child->GetTransform().LocalPosition(), (Vector3{-350, -100, 7}));
}

TEST_F(RectLayout, ScaleAndRotationApplyToCornersAndHitTests) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* box = RectTransform::Create("Box", &canvas->GetTransform());
    box->SetSizeDelta({100, 40});
    box->GetTransform().SetLocalScale({2, 2, 1});
    box->GetTransform().SetLocalEulerAngles({0, 0, 90});
    // 200 x 80 on screen, turned a quarter: 80 wide, 200 tall, centred on the screen.
    ExpectRect(box->ScreenBounds(), {500, 860, 80, 200}, "rotated bounds", 1e-2f);
    EXPECT_TRUE(box->ContainsScreenPoint({540, 1050}));
    // 80 px to the right of the centre would be inside the scaled box before the turn, when it is
    // 200 wide, but it is outside the 40 px that remain on that side after it.
    EXPECT_FALSE(box->ContainsScreenPoint({620, 960}));
    // The point is 40 px above the centre. Undoing the quarter turn makes that the box's own x
    // axis, and undoing the scale of 2 leaves 20.
    auto local = RectTransform::ScreenPointToLocalPointInRectangle(*box, {540, 1000});
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, 20, 1e-3f);
    EXPECT_NEAR(local->y, 0, 1e-3f);

    // A zero scale can't be inverted, so there is no local point to return. The conversion reports
    // failure and the hit test misses, even at the exact centre.
    box->GetTransform().SetLocalScale({0, 0, 1}); // a pop-up scaled to nothing
    EXPECT_FALSE(RectTransform::ScreenPointToLocalPointInRectangle(*box, {540, 960}));
    EXPECT_FALSE(box->ContainsScreenPoint({540, 960}));
}

TEST_F(RectLayout, SizeAndEdgeHelpersSetTheRectsTheyName) {
    RectTransform* parent = RectTransform::Create("Parent");
    parent->SetSizeDelta({400, 300});
    RectTransform* child = RectTransform::Create("Child", &parent->GetTransform());
    child->SetAnchors({0.25f, 0}, {0.75f, 1});
    // The helper takes the final size and solves for the delta. The anchors span 200 x 300, so 150
    // x 120 needs a size delta of (-50, -180).
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 120);
    EXPECT_EQ(child->Rect().Size(), (Vector2{150, 120}));
    EXPECT_EQ(child->SizeDelta(), (Vector2{-50, -180}));

    struct EdgeCase {
        RectTransform::Edge edge;
        Rect inParent; // the child's rectangle in the parent's local space
    };
    const EdgeCase edges[] = {
        {RectTransform::Edge::Left, {-190, -50, 30, 100}},
        {RectTransform::Edge::Right, {160, -50, 30, 100}},
        {RectTransform::Edge::Bottom, {-50, -140, 100, 30}},
        {RectTransform::Edge::Top, {-50, 110, 100, 30}},
    };
    // An inset of 10 and a size of 30 change only the axis the edge belongs to. For the right
    // edge, 200 - 10 - 30 gives x = 160, while y keeps its 100 px centred on the parent.
    for (const EdgeCase& e : edges) {
        RectTransform* c = RectTransform::Create("Edge", &parent->GetTransform());
        c->SetSizeDelta({100, 100});
        c->SetInsetAndSizeFromParentEdge(e.edge, 10, 30);
        Rect r = c->Rect();
        Vector3 p = c->GetTransform().LocalPosition();
        // Rect() is relative to the child's pivot, so adding the local position moves it into the
        // parent's space. The plain sum is enough because the child is neither scaled nor rotated.
        ExpectRect({r.x + p.x, r.y + p.y, r.width, r.height}, e.inParent, "edge " + std::to_string(int(e.edge)));
    }

    // Offsets are the corners relative to the anchors; writing them reshapes the rect.
    RectTransform* framed = RectTransform::Create("Framed", &parent->GetTransform());
    framed->SetAnchors({0, 0}, {1, 1});
    framed->SetOffsetMin({10, 20});
    // Negative offsets from the upper-right anchor lie inside the parent, so the width is 400 - 10
    // - 30 = 360 and the height 300 - 20 - 40 = 240.
    framed->SetOffsetMax({-30, -40});
    EXPECT_EQ(framed->Rect().Size(), (Vector2{360, 240}));
    EXPECT_EQ(framed->OffsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(framed->OffsetMax(), (Vector2{-30, -40}));
}

} // namespace
