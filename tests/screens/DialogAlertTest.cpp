/*
 * Exercises the pop-up layer that DialogAlert keeps under the main canvas: finding that canvas,
 * making the layer on demand, filling it with toasts and templated dialogs, and placing them. The
 * suites are one fixture under several names. A main canvas has to exist before anything can be
 * shown; after that the tests call DialogAlert's static functions and inspect the layer's
 * children, which stand in the order of opening. Lifetimes are watched through handles while
 * frames run, and two tests read the UI draw list to see what is drawn and in which order.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/race/GameCentral.h"
#include "game/screens/DialogTexture.h"
#include "game/screens/DialogWarning.h"
#include "tests/screens/ScreensTestSupport.h"
#include "tests/ui/UiTestSupport.h"

namespace screens_test {
namespace {

using game::DialogAlert;
using game::DialogWarning;
using game::GameCentral;

using GameCentralUICanvas = ScreensScene;
using DialogAlertLayer = ScreensScene;
using DialogAlertToast = ScreensScene;
using DialogAlertCustomUI = ScreensScene;
using DialogAlertPlacement = ScreensScene;

TEST_F(GameCentralUICanvas, IsCachedAndFoundAgainOnceItsObjectIsDestroyed) {
    EXPECT_EQ(GameCentral::m_UICanvas(), nullptr);
    Canvas* first = MakeMainCanvas("First");
    Canvas* second = MakeMainCanvas("Second");
    // With two canvases in the scene the first one made is found, and this lookup also fills the
    // cache that the next steps probe.
    ASSERT_EQ(GameCentral::m_UICanvas(), first->GetComponent<game::UICanvas>());

    // The cache holds while its object lives, even when the scene changes order.
    second->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(GameCentral::m_UICanvas(), first->GetComponent<game::UICanvas>());

    // Being destroyed already counts as gone, before the frame ends.
    Destroy(&first->GetGameObject());
    EXPECT_EQ(GameCentral::m_UICanvas(), second->GetComponent<game::UICanvas>());
    Frame();
    EXPECT_EQ(GameCentral::m_UICanvas(), second->GetComponent<game::UICanvas>());
    // With the last canvas gone the lookup must come back to null, not keep a pointer to a
    // destroyed component.
    Destroy(&second->GetGameObject());
    Frame();
    EXPECT_EQ(GameCentral::m_UICanvas(), nullptr);
}

TEST_F(DialogAlertLayer, IsMadeOnceUnderTheMainCanvasStretchedOverIt) {
    Canvas* canvas = MakeMainCanvas();
    // The layer is made by the first call that needs it; no explicit setup comes before this one.
    RectTransform* layer = DialogAlert::RectMessage();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetGameObject().Name(), "MessageRectTransform");
    EXPECT_EQ(layer->GetTransform().Parent(), &canvas->GetTransform());
    // Anchors on the parent's corners plus a zero size delta make the layer exactly as large as
    // the canvas, which is why its screen bounds come out as the full 1080 x 1920.
    EXPECT_EQ(layer->AnchorMin(), (Vector2{0, 0}));
    EXPECT_EQ(layer->AnchorMax(), (Vector2{1, 1}));
    EXPECT_EQ(layer->Pivot(), (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(layer->AnchoredPosition(), (Vector2{0, 0}));
    EXPECT_EQ(layer->SizeDelta(), (Vector2{0, 0}));
    EXPECT_EQ(layer->GetTransform().LocalScale(), (Vector3{1, 1, 1}));
    ui_test::ExpectRect(layer->ScreenBounds(), {0, 0, 1080, 1920}, "layer");

    // Three different ways into the dialog layer, all of which must reuse the one already made.
    // Init adds no child, so the two counted below are the toast and the UIAlertTexture pop-up.
    DialogAlert::Init();
    DialogAlert::AddAlertDialog("已复制到粘贴板!");
    DialogAlert::AddCustomUI("UIAlertTexture");
    Frame();
    EXPECT_EQ(DialogAlert::RectMessage(), layer);
    EXPECT_EQ(LiveObjectsNamed("MessageRectTransform"), 1);
    EXPECT_EQ(layer->GetTransform().ChildCount(), 2);
}

TEST_F(DialogAlertLayer, IsMadeAgainUnderTheNewCanvasOnceItsCanvasWasDestroyed) {
    Canvas* oldCanvas = MakeMainCanvas("OldScreen");
    DialogAlert::AddAlertDialog("装备类型不一致");
    // The layer is a child of the canvas and is destroyed with it, so a layer pointer remembered
    // from before must not be used again.
    Destroy(&oldCanvas->GetGameObject());
    Frame();

    Canvas* newCanvas = MakeMainCanvas("NewScreen");
    // The dialog is opened before RectMessage is asked for, so opening alone has to notice the
    // dead layer and make a new one under the new canvas.
    GameObject* toast = DialogAlert::GetCustomUI("AlertDialog");
    ASSERT_NE(toast, nullptr);
    RectTransform* layer = DialogAlert::RectMessage();
    EXPECT_EQ(layer->GetTransform().Parent(), &newCanvas->GetTransform());
    EXPECT_EQ(toast->GetTransform().Parent(), &layer->GetTransform());
    EXPECT_EQ(LiveObjectsNamed("MessageRectTransform"), 1);
}

TEST_F(DialogAlertLayer, WithoutAMainCanvasNothingIsShownAndTheCallerGetsNothing) {
    LogCapture log;
    DialogAlert::AddAlertDialog("钻石数量不足!");
    EXPECT_EQ(DialogAlert::GetCustomUI("UIAlertTexture"), nullptr);
    // Nothing may be left loose in the scene either: a dialog built first and then found to have
    // no parent would show up in these counts.
    EXPECT_EQ(LiveObjectsNamed("AlertDialog"), 0);
    EXPECT_EQ(LiveObjectsNamed("UIAlertTexture"), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "UICanvas"));

    // The layer appears as soon as a main canvas does.
    MakeMainCanvas();
    EXPECT_NE(DialogAlert::GetCustomUI("UIAlertTexture"), nullptr);
}

// A toast's text and the width expected of its back, in canvas units.
struct ToastCase {
    const char* text;
    float width;
};

TEST_F(DialogAlertToast, IsAsWideAsItsTextInUtf16UnitsAnd100High) {
    MakeMainCanvas();
    // The width is 55 for each UTF-16 unit plus 50, so eight units give 55 x 8 + 50 = 490 and ten
    // give 600. The emoji tells the ways of counting apart: 2 units give 160, where its 4 UTF-8
    // bytes would give 270 and its single code point 105.
    const ToastCase cases[] = {
        {"abcd", 270},                  // 55 x 4 + 50
        {"钻石数量不足!", 435},         // 7 units
        {"已复制到粘贴板!", 490},
        {"史诗级装备已是最高级", 600},
        {"\xF0\x9F\x8F\x8D", 160},      // U+1F3CD, a surrogate pair: 2 units
        {"", 50},
    };
    for (const ToastCase& c : cases) {
        DialogAlert::AddAlertDialog(c.text);
        RectTransform* layer = DialogAlert::RectMessage();
        // No frame runs inside the loop, so the toasts of earlier cases are still in the layer;
        // the newest one is its last child.
        GameObject& toast = layer->GetTransform().GetChild(layer->GetTransform().ChildCount() - 1)->GetGameObject();
        auto* warning = toast.GetComponent<DialogWarning>();
        ASSERT_NE(warning, nullptr);
        Rect back = warning->m_RectTransform->Rect();
        EXPECT_FLOAT_EQ(back.width, c.width) << c.text;
        EXPECT_FLOAT_EQ(back.height, 100) << c.text;
        EXPECT_EQ(warning->WarningContent->text, c.text);
    }
}

TEST_F(DialogAlertToast, IsGoneOnceItsLifeHasPassed) {
    MakeMainCanvas();
    struct Case {
        const char* label;
        void (*show)(DialogWarning&);
        float life;
    };
    // The one-argument AddText lasts 2 seconds; the other forms last as long as their second
    // argument says.
    const Case cases[] = {
        {"AddText(str)", [](DialogWarning& w) { w.AddText("abcd"); }, 2},
        {"AddText(str, 0.5)", [](DialogWarning& w) { w.AddText("abcd", 0.5f); }, 0.5f},
        {"AddText(str, 3)", [](DialogWarning& w) { w.AddText("abcd", 3); }, 3},
    };
    for (const Case& c : cases) {
        // Built straight from the template, so only AddText schedules the end.
        GameObject* toast = DialogAlert::GetCustomUI("AlertDialog");
        ASSERT_NE(toast, nullptr);
        // A handle turns false once its object is destroyed, so it can still be asked when the raw
        // pointer may no longer be used.
        Handle<GameObject> handle(toast);
        c.show(*toast->GetComponent<DialogWarning>());
        // Looks 0.1 seconds before the end and again 0.1 seconds after it: a life of 0.5 is
        // checked at 0.4 and 0.6. The margin keeps the result from hanging on which exact frame
        // ends the toast.
        Run(c.life - 0.1f);
        EXPECT_TRUE(handle) << c.label << " ended early";
        Run(0.2f);
        EXPECT_FALSE(handle) << c.label << " still shown";
    }

    // The toast of the dialog layer itself: 2 seconds.
    DialogAlert::AddAlertDialog("abcd");
    // Child 0 is this toast, because those of the loop above have been destroyed and have left the
    // layer.
    Handle<GameObject> toast(&DialogAlert::RectMessage()->GetTransform().GetChild(0)->GetGameObject());
    Run(1.9f);
    EXPECT_TRUE(toast);
    Run(0.2f);
    EXPECT_FALSE(toast);
}

TEST_F(DialogAlertToast, TwoInOneFrameAreBothShownTheSecondAbove) {
    MakeMainCanvas();
    DialogAlert::AddAlertDialog("装备类型不一致");
    DialogAlert::AddAlertDialog("史诗级装备已是最高级");
    Frame();

    Transform& layer = DialogAlert::RectMessage()->GetTransform();
    ASSERT_EQ(layer.ChildCount(), 2);
    auto* first = layer.GetChild(0)->GetGameObject().GetComponent<DialogWarning>();
    auto* second = layer.GetChild(1)->GetGameObject().GetComponent<DialogWarning>();
    EXPECT_EQ(first->WarningContent->text, "装备类型不一致");
    EXPECT_EQ(second->WarningContent->text, "史诗级装备已是最高级");

    // Drawing order: the first toast's left cap is drawn before the second's
    // (the second toast is wider, so its cap lies further left).
    auto cap = Resources::Load<Texture>("Dialog/ToastLeft");
    std::vector<float> capLefts;
    // The quads come in drawing order, so the collected left edges do too. Exactly two are
    // expected, one left cap for each toast.
    for (const ui_test::DrawnQuad& q : ui_test::Quads(ui->DrawList()))
        if (q.command.texture == cap) capLefts.push_back(q.bounds.x);
    ASSERT_EQ(capLefts.size(), 2u);
    // A cap begins 16 units left of its toast's rectangle. The texts have 7 and 10 units, so the
    // toasts are 435 and 600 wide and their caps cannot be mistaken for each other.
    EXPECT_NEAR(capLefts[0], first->m_RectTransform->ScreenBounds().x - 16, 0.5f);
    EXPECT_NEAR(capLefts[1], second->m_RectTransform->ScreenBounds().x - 16, 0.5f);
}

TEST_F(DialogAlertCustomUI, GetCustomUIReturnsTheNewLastChildAndEachCallMakesAnother) {
    MakeMainCanvas();
    DialogAlert::AddCustomUI("UIAlertTexture");
    GameObject* second = DialogAlert::GetCustomUI("UIAlertTexture");
    ASSERT_NE(second, nullptr);
    Transform& layer = DialogAlert::RectMessage()->GetTransform();
    ASSERT_EQ(layer.ChildCount(), 2);
    // Checking both positions shows that the returned dialog is the new one and that the earlier
    // one was neither reused nor moved.
    EXPECT_EQ(layer.GetChild(1), &second->GetTransform());
    EXPECT_NE(layer.GetChild(0), &second->GetTransform());
    EXPECT_NE(second->GetComponent<game::DialogTexture>(), nullptr);
}

TEST_F(DialogAlertCustomUI, ATemplateNameWithNoResourceShowsNothing) {
    MakeMainCanvas();
    DialogAlert::AddCustomUI("UIAlertTexture");
    // Capturing starts after the valid dialog was opened, so the warning can only come from the
    // unknown name. Both entry points are tried, and the valid dialog must stay the only child.
    LogCapture log;
    EXPECT_EQ(DialogAlert::GetCustomUI("UIAlertNoSuchThing"), nullptr);
    DialogAlert::AddCustomUI("UIAlertNoSuchThing");
    Frame();
    EXPECT_EQ(DialogAlert::RectMessage()->GetTransform().ChildCount(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "UIAlertNoSuchThing"));
}

// On a 540 x 960 screen the canvas scale is 0.5: a template keeping its world
// placement would come in at scale 2, offset by half the screen, unless the
// dialog resets its rectangle.
TEST_F(DialogAlertPlacement, EveryDialogFillsTheLayerWhateverTheCanvasScale) {
    // Set before the canvas is made. The size is half of 1080 x 1920 both ways, which gives the
    // scale of 0.5.
    App::SetScreenSize(540, 960);
    MakeMainCanvas();
    for (const std::string& name : DialogTemplateNames()) {
        GameObject* dialog = DialogAlert::GetCustomUI(name);
        ASSERT_NE(dialog, nullptr) << name;
        auto* rect = dialog->GetComponent<RectTransform>();
        EXPECT_EQ(rect->AnchoredPosition(), (Vector2{0, 0})) << name;
        EXPECT_EQ(rect->SizeDelta(), (Vector2{0, 0})) << name;
        EXPECT_EQ(dialog->GetTransform().LocalScale(), (Vector3{1, 1, 1})) << name;
        // No frame runs in this loop, so the layout has to be brought up to date by hand before
        // screen bounds are read.
        UiSystem::LayoutAll();
        ui_test::ExpectRect(rect->ScreenBounds(), {0, 0, 540, 960}, name);
    }
}

TEST_F(DialogAlertPlacement, AppliesToTemplatesAuthoredOffCentre) {
    // A rectangle that is wrong in every respect but its anchors: on a 1080 x 1920 layer it would
    // be 780 x 1720, halved by its scale to 390 x 860, and off centre. Any authored value that
    // survived opening would show in the bounds.
    Resources::RegisterText("ui/OffCentreDialog", R"({
        "name": "OffCentreDialog",
        "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [120, -80],
                  "sizeDelta": [-300, -200], "scale": 0.5 },
        "components": [ { "type": "DialogTexture" } ] })");
    UiTemplates::Register("OffCentreDialog");
    MakeMainCanvas();
    GameObject* dialog = DialogAlert::GetCustomUI("OffCentreDialog");
    ASSERT_NE(dialog, nullptr);
    UiSystem::LayoutAll();
    ui_test::ExpectRect(dialog->GetComponent<RectTransform>()->ScreenBounds(), {0, 0, 1080, 1920}, "dialog");
}

// Opened from a component's Update, after this frame's starts have run: the
// frame that draws it first must already draw it in place.
class OpensOnUpdate : public Component {
public:
    // Limits the component to one pop-up; without it each further Update would add another.
    bool opened = false;

protected:
    void Update() override {
        if (opened) return;
        opened = true;
        DialogAlert::AddCustomUI("UIAlertTexture");
    }
};

TEST_F(DialogAlertPlacement, APopUpOpenedMidFrameIsDrawnInPlaceInThatFrame) {
    App::SetScreenSize(540, 960);
    MakeMainCanvas();
    GameObject::Create("Opener")->AddComponent<OpensOnUpdate>();
    // A single frame on purpose: the opener's Update, the layout and the draw list all belong to
    // it, so a placement put off until the next frame would fail here.
    Frame();
    Transform& layer = DialogAlert::RectMessage()->GetTransform();
    ASSERT_EQ(layer.ChildCount(), 1);
    GameObject* dim = Node(layer.GetChild(0)->GetGameObject(), "Dim");
    ASSERT_NE(dim, nullptr);
    // The dim is the first quad of the pop-up; it covers the whole screen.
    std::vector<ui_test::DrawnQuad> quads = ui_test::Quads(ui->DrawList());
    // Stops the test before front() is called on an empty list, which would be undefined
    // behaviour.
    ASSERT_FALSE(quads.empty());
    ui_test::ExpectRect(quads.front().bounds, {0, 0, 540, 960}, "dim as drawn", 0.5f);
}

} // namespace
} // namespace screens_test
