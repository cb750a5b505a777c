/*
 * Drives buttons, drags and a scrollbar with simulated pointer input and checks who reacts. Each
 * test builds its objects under the canvas that SetUp makes, then feeds Down, MoveTo, Up or Tap
 * with screen pixels, measured from the lower left. The target found under the pointer may pass an
 * event up to a parent that handles it, which is how a label clicks its button and a cell drags
 * its list. Counters and recorders owned by the tests collect the outcome, so the order of the
 * simulated calls is part of each check.
 */
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiTemplates.h"
#include "engine/ui/UiTypeRegistry.h"
#include "tests/ui/UiTestSupport.h"

using namespace engine;

namespace {

// Writes every drag event it gets to a shared list.
class DragRecorder : public Component,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IPointerClickHandler {
public:
    std::vector<std::string> events;
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
    Vector2 lastPosition{};
    void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("end", e); }

private:
    // Overwrites lastPosition on every drag event, so after a finished drag it holds the position
    // carried by the end event, while events keeps the full sequence in order.
    void Note(const char* what, const PointerEventData& e) {
        events.push_back(what);
        lastPosition = e.position;
    }
};

// What a game screen looks like to a template: fields and a bound operation.
class RewardCounter : public Component {
public:
    int total = 0;
    std::vector<int> received;
    // Keeps each argument as well as the sum, so one call with 2 can be told from two calls with
    // 1.
    void GetReward(int amount) {
        received.push_back(amount);
        total += amount;
    }
};

class PointerEvents : public ui_test::UiScene {
protected:
    Canvas* canvas = nullptr;
    void SetUp() override {
        UiScene::SetUp();
        canvas = MakeCanvas("Canvas");
    }
    // Puts a 200 x 100 image and a button on one object, with x and y as the lower-left corner
    // inside the parent. Tests read targetGraphic although nothing here assigns it, so the button
    // has to pick up the image beside it. The callback holds the raw counter pointer, which must
    // stay valid for as long as the button can be clicked.
    Button* MakeButton(Component& parent, const std::string& name, float x, float y, int* clicks) {
        UiImage* image = ImageBox(parent, name, x, y, 200, 100);
        auto* button = image->GetGameObject().AddComponent<Button>();
        button->onClick.Add([clicks] { ++*clicks; });
        return button;
    }
};

TEST_F(PointerEvents, ATemplateButtonCallsItsBoundOperationWithTheArgument) {
    // The template names the component and its operation as strings, so both must be registered
    // before the template is instantiated.
    UiTypeRegistry::Register<RewardCounter>("RewardCounter").Operation("GetReward", &RewardCounter::GetReward);
    // Day2 covers x 100 to 400 and y 100 to 220, and its label stretches over all of it. A tap at
    // (250, 160) therefore meets the label's image first, and the label has no click handler of
    // its own.
    Resources::RegisterText("ui/DaySign", R"({
        "name": "Root", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "components": [{"type": "RewardCounter"}],
        "children": [{
            "name": "Day2", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                     "anchoredPosition": [100, 100], "sizeDelta": [300, 120]},
            "components": [{"type": "Image"},
                           {"type": "Button", "onClick": [{"target": "Root", "component": "RewardCounter",
                                                           "method": "GetReward", "arg": 2}]}],
            "children": [{"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                          "components": [{"type": "Image"}]}]
        }]
    })");
    UiTemplates::Register("DaySign");
    GameObject* root = Resources::Instantiate("DaySign", &canvas->GetTransform());
    ASSERT_NE(root, nullptr);
    auto* counter = root->GetComponent<RewardCounter>();

    Tap({250, 160}); // on the label: the click bubbles up to the button
    EXPECT_EQ(counter->received, std::vector<int>{2});
    Tap({900, 900}); // beside it
    EXPECT_EQ(counter->received, std::vector<int>{2});

    // The text and the type name were registered outside the scene, so the test takes them back
    // itself to keep them from reaching later tests.
    Resources::Clear();
    UiTypeRegistry::Instance().Unregister("RewardCounter");
}

TEST_F(PointerEvents, AClickNeedsPressAndReleaseOnTheSameObject) {
    int clicksA = 0, clicksB = 0;
    Button* a = MakeButton(*canvas, "A", 100, 100, &clicksA);
    MakeButton(*canvas, "B", 400, 100, &clicksB);

    Down({150, 150});
    EXPECT_TRUE(a->IsPressed());
    EXPECT_EQ(a->targetGraphic->Tint(), a->colors.pressedColor);
    MoveTo({450, 150}); // 300 px, but buttons are no drag handlers: no drag takes the press
    // The release lands on B, which never got the press, while A got the press but not the
    // release. Neither counts as clicked, yet A must still leave its pressed state.
    Up({450, 150});
    EXPECT_EQ(clicksA, 0);
    EXPECT_EQ(clicksB, 0);
    EXPECT_FALSE(a->IsPressed());
    EXPECT_EQ(a->targetGraphic->Tint(), a->colors.normalColor);

    Tap({150, 150});
    EXPECT_EQ(clicksA, 1);

    // Pressed, then destroyed before the release: nothing fires, nothing breaks.
    Down({150, 150});
    Destroy(&a->GetGameObject());
    // A frame passes between the destroy and the release, so the release comes when the object
    // that took the press is already gone. The count stays at 1 from the earlier tap.
    Frame();
    Up({150, 150});
    EXPECT_EQ(clicksA, 1);
}

TEST_F(PointerEvents, InteractabilityGatesClicks) {
    int clicks = 0;
    Button* button = MakeButton(*canvas, "Buy", 100, 100, &clicks);
    button->SetInteractable(false);
    EXPECT_EQ(button->targetGraphic->Tint(), button->colors.disabledColor);
    Tap({150, 150});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(events->IsPointerOverUI({150, 150})) << "a disabled button still covers what is below";

    button->SetInteractable(true);
    // The button's own flag is on again by now, so from here the group on its parent canvas alone
    // decides whether it reacts.
    auto* group = canvas->GetGameObject().AddComponent<CanvasGroup>();
    group->interactable = false;
    Frame();
    EXPECT_EQ(button->targetGraphic->Tint(), button->colors.disabledColor) << "groups are picked up each frame";
    Tap({150, 150});
    EXPECT_EQ(clicks, 0);
    group->interactable = true;
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEvents, ADragPastTheThresholdTakesOverThePress) {
    // The list lies under the cell and is also its parent. The cell handles clicks but no drags,
    // so a press on it can click the cell or, once it moves far enough, drag the list.
    UiImage* list = ImageBox(*canvas, "List", 0, 0, 1080, 1000);
    auto* recorder = list->GetGameObject().AddComponent<DragRecorder>();
    int clicks = 0;
    Button* cell = MakeButton(*list, "Cell", 100, 100, &clicks);

    Down({150, 150});
    MoveTo({154, 153}); // 5 px: below the 10 px threshold
    EXPECT_TRUE(recorder->events.empty());
    // 40 px from the press point passes the threshold. The same move delivers both begin and the
    // first drag, so the handler doesn't have to wait for another move.
    MoveTo({150, 190});
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"begin", "drag"}));
    EXPECT_FALSE(cell->IsPressed()) << "the cell hears the release when the drag starts";
    MoveTo({150, 220});
    Up({160, 140}); // back over the cell: still no click after a drag
    // One drag comes from each of the two moves past the threshold and one from the release, which
    // reports its new position (160, 140) before the end event.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"begin", "drag", "drag", "drag", "end"}));
    EXPECT_EQ(recorder->lastPosition, (Vector2{160, 140}));
    EXPECT_EQ(clicks, 0);

    // A short wobble stays a click, with no drag events.
    recorder->events.clear();
    Down({150, 150});
    MoveTo({156, 150});
    Up({156, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(recorder->events.empty());

    // The same object handling both: a drag still rules the click out.
    Down({800, 800});
    MoveTo({800, 900});
    Up({800, 800});
    // Zero also shows that the cell's click above did not travel on to the list: the button used
    // it up.
    EXPECT_EQ(recorder->clicks, 0);
    Tap({800, 800});
    EXPECT_EQ(recorder->clicks, 1);
}

TEST_F(PointerEvents, DraggingAScrollbarHandleMovesItsValue) {
    RectTransform* bar = Box(*canvas, "Bar", 100, 500, 800, 40);
    auto* scrollbar = bar->GetGameObject().AddComponent<Scrollbar>();
    RectTransform* handle = RectTransform::Create("Handle", &bar->GetTransform());
    // With no extra size the handle is exactly as large as its anchor span, so a size of 0.25 on
    // an 800 px bar gives 200 px.
    handle->SetSizeDelta({0, 0});
    handle->GetGameObject().AddComponent<UiImage>();
    scrollbar->SetSize(0.25f);
    scrollbar->SetHandleRect(handle);
    std::vector<float> reported;
    scrollbar->onValueChanged.Add([&](float v) { reported.push_back(v); });
    ui_test::ExpectRect(handle->ScreenBounds(), {100, 500, 200, 40}, "handle at 0");

    Down({200, 520});
    MoveTo({350, 520});
    MoveTo({500, 520}); // +300 px of the 600 px the handle can travel
    Up({500, 520});
    EXPECT_NEAR(scrollbar->Value(), 0.5f, 1e-5f);
    // An assertion that stops the test, because back() on an empty vector is undefined.
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(reported.back(), 0.5f, 1e-5f);
    ui_test::ExpectRect(handle->ScreenBounds(), {400, 500, 200, 40}, "handle at 0.5");

    // Top-to-bottom bars run the other way; the value from code places the handle too.
    scrollbar->SetDirection(ScrollbarDirection::TopToBottom);
    // The handle now takes 0.25 of the 40 px height, so 10 px, and value 1 puts it at the bar's
    // lower edge, y = 500.
    scrollbar->SetValueWithoutNotify(1);
    ui_test::ExpectRect(handle->ScreenBounds(), {100, 500, 800, 10}, "vertical handle at 1 (bottom)");
}

} // namespace
