#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "tests/ui/UiTestSupport.h"

using namespace engine;

namespace {

class Raycasts : public ui_test::UiScene {
protected:
    void SetUp() override {
        UiScene::SetUp();
        // Made first, drawn last: sorting order beats creation order.
        Canvas* top = MakeCanvas("Top", 5);
        ImageBox(*top, "Popup", 200, 200, 200, 200);

        Canvas* base = MakeCanvas("Base", 0);
        ImageBox(*base, "A", 100, 100, 400, 400);
        ImageBox(*base, "B", 300, 300, 400, 400); // later sibling: on top of A

        UiImage* viewport = ImageBox(*base, "Viewport", 600, 1000, 300, 300);
        viewport->GetGameObject().AddComponent<Mask>();
        UiImage* inner = ImageBox(*viewport, "Inner", 100, 100, 400, 100); // pokes out to the right
        inner->GetGameObject().AddComponent<Mask>()->showMaskGraphic = false; // hidden, still a target
        ImageBox(*inner, "Item", 0, 0, 400, 100);

        RectTransform* ghost = Box(*base, "Ghost", 100, 1500, 200, 200);
        ghost->GetGameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
        ImageBox(*ghost, "GhostImage", 0, 0, 200, 200);
        ImageBox(*base, "Label", 400, 1500, 100, 100)->raycastTarget = false;
        ImageBox(*base, "Hidden", 550, 1500, 100, 100)->GetGameObject().SetActive(false);
        ImageBox(*base, "Off", 550, 1650, 100, 100)->SetEnabled(false);

        Canvas* hud = MakeCanvas("Hud", 9, /*raycaster=*/false);
        ImageBox(*hud, "Speedometer", 700, 1500, 100, 100);
    }
};

TEST_F(Raycasts, TopMostComesFirst) {
    struct Case {
        Vector2 point;
        std::vector<std::string> hits;
    };
    const Case cases[] = {
        {{450, 450}, {"B", "A"}},                     // siblings: the later one is on top
        {{250, 250}, {"Popup", "A"}},                 // a higher sorting order is on top
        {{750, 1150}, {"Item", "Inner", "Viewport"}}, // children over parents, inside both masks
        {{650, 1150}, {"Viewport"}},                  // inside the outer mask only
        {{950, 1150}, {}},                            // in Inner's rect, but outside its mask parent
        {{150, 1550}, {}},                            // canvas group lets pointers through
        {{450, 1550}, {}},                            // not a raycast target
        {{600, 1550}, {}},                            // inactive object
        {{600, 1700}, {}},                            // disabled graphic
        {{750, 1550}, {}},                            // canvas without a GraphicRaycaster
        {{1000, 50}, {}},                             // nothing there
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HitNames(c.point), c.hits) << c.point.x << "," << c.point.y;
        EXPECT_EQ(events->IsPointerOverUI(c.point), !c.hits.empty()) << c.point.x << "," << c.point.y;
    }
}

TEST_F(Raycasts, RaisingASiblingOrACanvasChangesTheOrder) {
    GameObject::Find("A")->GetTransform().SetAsLastSibling();
    EXPECT_EQ(HitNames({450, 450}), (std::vector<std::string>{"A", "B"}));
    GameObject::Find("Base")->GetComponent<Canvas>()->sortingOrder = 10;
    EXPECT_EQ(HitNames({250, 250}), (std::vector<std::string>{"A", "Popup"}));
    // Results carry the graphic, its root canvas and that canvas's order.
    auto hits = events->RaycastAll({250, 250});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].canvas.Get(), GameObject::Find("Base")->GetComponent<Canvas>());
    EXPECT_EQ(hits[0].sortingOrder, 10);
    EXPECT_GT(hits[0].depth, hits[1].depth);
    EXPECT_EQ(hits[0].graphic.Get(), GameObject::Find("A")->GetComponent<Graphic>());
}

} // namespace
