// The pop-ups drawn through the real window path (SDL's offscreen driver) on a
// 1080 x 1920 screen over the menu backdrop, saved as PNGs in the build folder
// and checked pixel by pixel in their named regions.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/RawImage.h"
#include "game/scenes/MenuScene.h"
#include "game/screens/DialogActionButton.h"
#include "game/screens/DialogServerPrivacy.h"
#include "game/screens/DialogTexture.h"
#include "game/screens/DialogWarning.h"
#include "tests/screens/ScreensTestSupport.h"

namespace screens_test {
namespace {

using game::DialogAlert;

// Size of window and screen in pixels. At this size one canvas unit is one pixel, so the bounds of
// UI nodes can be used directly as picture coordinates.
constexpr int kWidth = 1080, kHeight = 1920;

// Renders the UI into a hidden window and reads the pixels back. Shoot takes the picture, Bounds
// finds a node's area, and ExpectPanelBody compares a point of it with the panel's source art.
class DialogScreenshot : public ScreensScene {
protected:
    void SetUp() override {
        ScreensScene::SetUp();
        {
            // Takes up the messages of a failed window creation, which merely leads to a skip
            // here; the scope ends the capture right after.
            LogCapture quiet;
            window = Window::Create({.title = "dialogs", .width = kWidth, .height = kHeight, .resizable = false,
                                     .vsync = false, .hidden = true});
        }
        // GTEST_SKIP returns from SetUp, so the null window is not used below and the test body
        // does not run. TearDown still does, with render null, which reset() accepts.
        if (!window) GTEST_SKIP() << "no GL context";
        // The pixel positions in the tests hold only for this exact drawable size, so any other
        // size skips rather than fails.
        if (window->DrawableWidth() != kWidth || window->DrawableHeight() != kHeight)
            GTEST_SKIP() << "the window is " << window->DrawableWidth() << " x " << window->DrawableHeight();
        App::SetScreenSize(kWidth, kHeight);
        render = std::make_shared<RenderSystem>(window);
        // The list is asked for at each draw instead of being stored, so the renderer sees the
        // current one.
        render->SetUiDrawListProvider([this] { return &ui->DrawList(); });
        rt.AddSystem(render); // after the UI, so each frame draws this frame's list
        game::BuildMenuBackdrop();
        MakeMainCanvas();
    }
    void TearDown() override {
        // The runtime is torn down first, then the fixture gives up its own reference to the
        // renderer. The window is still a member at that point, so the renderer never loses it
        // while in use.
        ScreensScene::TearDown();
        render.reset();
        RenderSettings::Reset();
    }

    Image Shoot(const std::string& file) {
        // A few frames let a dialog that was just opened start and be laid out. The explicit
        // DrawFrame then draws the state that ReadPixels fetches.
        for (int i = 0; i < 3; ++i) Frame();
        render->DrawFrame();
        Image shot = render->ReadPixels();
        EXPECT_TRUE(shot.SavePng(std::string(MOTODRUM_TEST_BINARY_DIR) + "/" + file));
        return shot;
    }
    // UI coordinates grow upwards while picture rows count from the top, so the row is flipped: y
    // 0 reads row 1919 and y 1919 reads row 0.
    static Color At(const Image& image, float x, float yUp) {
        return image.GetPixel(static_cast<int>(x), image.Height() - 1 - static_cast<int>(yUp));
    }
    static Rect Bounds(GameObject& root, const std::string& path) {
        GameObject* node = Node(root, path);
        // An ASSERT cannot be used in a function that returns a value, so a missing node is
        // recorded as a failure and gives an empty rectangle.
        EXPECT_NE(node, nullptr) << path;
        return node ? node->GetComponent<RectTransform>()->ScreenBounds() : Rect{};
    }
    // What the panel picture itself holds `inset` units inside the lower-left corner of its panel.
    static Color PaintedPanel(GameObject& frame, Vector2 inset) {
        auto texture = frame.GetComponent<RawImage>()->texture;
        const int margin = 40; // shadow around the panel inside the picture
        // Skips the shadow margin at the left and bottom: an inset of 60, 60 reads column 100 and
        // the row 101 above the picture's height. It counts one picture pixel for each canvas
        // unit.
        return texture->WholePixels().GetPixel(margin + static_cast<int>(inset.x),
                                               texture->Height() - 1 - margin - static_cast<int>(inset.y));
    }
    static ::testing::AssertionResult Near(Color a, Color b, float tolerance) {
        // Each channel has to be within the tolerance by itself, so differences cannot cancel out.
        // Alpha is not compared.
        if (std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "(" << a.r << ", " << a.g << ", " << a.b << ") vs (" << b.r << ", "
                                             << b.g << ", " << b.b << ")";
    }
    // The panel's body colour at a point clear of captions and pictures.
    void ExpectPanelBody(const Image& shot, GameObject& dialog, const std::string& panel, Vector2 inset) {
        Rect area = Bounds(dialog, panel);
        GameObject* frame = Node(dialog, panel + "/Frame");
        ASSERT_NE(frame, nullptr);
        // Comparing with the art instead of a fixed colour lets the picture be repainted without
        // changing the test. The tolerance of 0.03 is a little under 8 of 255 levels.
        EXPECT_TRUE(Near(At(shot, area.x + inset.x, area.y + inset.y), PaintedPanel(*frame, inset), 0.03f))
            << panel << " at " << inset.x << ", " << inset.y;
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<RenderSystem> render;
};

TEST_F(DialogScreenshot, ToastOverAGoldRewardPopUp) {
    GameObject* popUp = DialogAlert::GetCustomUI("UIAlertTexture");
    ASSERT_NE(popUp, nullptr);
    popUp->GetComponent<game::DialogTexture>()->AddInfo("金币+1120", Resources::Load<Texture>("DialogGoldIcon"));
    // Opened after the pop-up, so it is the layer's last child and is drawn on top.
    DialogAlert::AddAlertDialog("钻石数量不足!");
    Transform& layer = DialogAlert::RectMessage()->GetTransform();
    GameObject& toast = layer.GetChild(layer.ChildCount() - 1)->GetGameObject();

    Image shot = Shoot("dialogs.png");
    ASSERT_EQ(shot.Width(), kWidth);

    // The pop-up's panel shows its cream body, inside the panel and clear of the
    // caption, the picture and the button.
    ExpectPanelBody(shot, *popUp, "Panel", {60, 60});
    ExpectPanelBody(shot, *popUp, "Panel", {780, 200});
    Rect panel = Bounds(*popUp, "Panel");
    EXPECT_NEAR(panel.Center().x, kWidth / 2.0f, 0.5f);
    EXPECT_NEAR(panel.Center().y, kHeight / 2.0f, 0.5f);

    // The toast: light glyph pixels on its dark pill, inside the text's rectangle.
    Rect text = Bounds(toast, "Back/Content");
    // Seven UTF-16 units: 55 x 7 + 50 = 435.
    EXPECT_NEAR(text.width, 435, 0.5f);
    int glyphPixels = 0;
    for (int y = static_cast<int>(text.y); y < static_cast<int>(text.y + text.height); ++y)
        for (int x = static_cast<int>(text.x); x < static_cast<int>(text.x + text.width); ++x) {
            Color c = At(shot, static_cast<float>(x), static_cast<float>(y));
            // Adds 1 for a pixel whose three channels are all above 0.8, which the dark pill
            // cannot reach, so only light glyph pixels are counted.
            glyphPixels += c.r > 0.8f && c.g > 0.8f && c.b > 0.8f;
        }
    EXPECT_GT(glyphPixels, 1500);
    // Taken 12 units in from the left edge at half height, in the room the toast leaves beside its
    // text.
    Color pill = At(shot, text.x + 12, text.y + text.height / 2);
    EXPECT_LT(pill.r + pill.g + pill.b, 0.6f) << "the pill is dark where there is no text";
    // Outside the pop-up the backdrop is dimmed, not covered.
    Color dimmed = At(shot, 30, kHeight / 2.0f);
    // The channel sum runs from 0 to 3. The lower bound rules out a black cover over the backdrop,
    // the upper one a backdrop left at full brightness.
    EXPECT_GT(dimmed.r + dimmed.g + dimmed.b, 0.05f);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 1.2f);
}

TEST_F(DialogScreenshot, TheOtherPopUpsDrawTheirPanels) {
    struct Case {
        const char* file;
        const char* templateName;
        // Puts the dialog into the state to be shown, by filling its caption or turning to a page;
        // the plain privacy case needs nothing.
        std::function<void(GameObject&)> fill;
        const char* panel;
        Vector2 inset;
    };
    // The insets are points inside each panel that are free of text and pictures. The two long
    // text pages are sampled nearer to the left edge, at 30 instead of 60.
    const Case cases[] = {
        {"dialogs-equip.png", "UIAlertTextureEquip",
         [](GameObject& d) { d.GetComponent<game::DialogTexture>()->TextName->SetText("疾风轮(稀有)"); }, "Panel",
         {60, 60}},
        {"dialogs-reward-gold.png", "UIAlertRewardGold",
         [](GameObject& d) { d.GetComponent<game::DialogActionButton>()->SetInfo("390"); }, "Panel", {60, 60}},
        {"dialogs-reward-diamond.png", "UIAlertRewardDiamong",
         [](GameObject& d) { d.GetComponent<game::DialogActionButton>()->SetInfo("30"); }, "Panel", {60, 60}},
        {"dialogs-privacy.png", "UIAlertServerPrivacy", [](GameObject&) {}, "Info", {60, 60}},
        {"dialogs-terms.png", "UIAlertServerPrivacy",
         [](GameObject& d) { d.GetComponent<game::DialogServerPrivacy>()->SetUIPage(2); }, "Terms", {30, 60}},
        {"dialogs-policy.png", "UIAlertServerPrivacy",
         [](GameObject& d) { d.GetComponent<game::DialogServerPrivacy>()->SetUIPage(3); }, "Privacy", {30, 60}},
    };
    for (const Case& c : cases) {
        GameObject* dialog = DialogAlert::GetCustomUI(c.templateName);
        ASSERT_NE(dialog, nullptr) << c.templateName;
        c.fill(*dialog);
        Image shot = Shoot(c.file);
        ExpectPanelBody(shot, *dialog, c.panel, c.inset);
        // Removes the dialog before the next case, whose screenshot would otherwise show it
        // underneath.
        Destroy(dialog);
        Frame();
    }
}

} // namespace
} // namespace screens_test
