// The three counter widgets drawn through the real window path (SDL's offscreen
// driver) over the menu backdrop, saved as a PNG in the build folder and
// checked in their named regions: dark pill, coloured icon, white number.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "game/content/progress/ProgressPictures.h"
#include "game/progress/CryptoPrefs.h"
#include "game/progress/PlayerData.h"
#include "game/progress/ProgressUiTypes.h"
#include "game/scenes/MenuScene.h"
#include "tests/screens/ScreensTestSupport.h"

namespace progress_test {
namespace {

using namespace engine;
using game::PlayerData;

constexpr int kWidth = 1080, kHeight = 1920;

// Draws the widgets in a real GL window. The checks sample at fixed pixel offsets, so set-up skips
// the test when no window can be made or its drawable has another size.
class CurrencyWidgetsScreenshot : public screens_test::ScreensScene {
protected:
    std::shared_ptr<Window> window;
    std::shared_ptr<RenderSystem> render;
    Canvas* canvas = nullptr;

    void SetUp() override {
        ScreensScene::SetUp();
        {
            LogCapture quiet;
            window = Window::Create({.title = "widgets", .width = kWidth, .height = kHeight, .resizable = false,
                                     .vsync = false, .hidden = true});
        }
        if (!window) GTEST_SKIP() << "no GL context";
        if (window->DrawableWidth() != kWidth || window->DrawableHeight() != kHeight)
            GTEST_SKIP() << "the window is " << window->DrawableWidth() << " x " << window->DrawableHeight();
        App::SetScreenSize(kWidth, kHeight);
        render = std::make_shared<RenderSystem>(window);
        // The renderer asks for the draw list through this callback instead of keeping a copy of
        // the pointer. The lambda captures the fixture, so it must not be called once the fixture
        // is gone.
        render->SetUiDrawListProvider([this] { return &ui->DrawList(); });
        rt.AddSystem(render);
        game::RegisterProgressUiTypes();
        game::RegisterProgressPictures();
        PlayerData::ResetCache();
        game::BuildMenuBackdrop();
        canvas = MakeMainCanvas();
    }
    void TearDown() override {
        // The scene goes first, while the window and the fixture's hold on the renderer still
        // exist. This also runs after a skipped set-up, when `render` may be null, which reset
        // accepts.
        ScreensScene::TearDown();
        PlayerData::ResetCache();
        render.reset();
        RenderSettings::Reset();
    }

    GameObject* Place(const std::string& name, Vector2 position) {
        GameObject* o = Resources::Instantiate(name, &canvas->GetGameObject().GetTransform());
        if (o) o->GetComponent<RectTransform>()->SetAnchoredPosition(position);
        return o;
    }
    static Rect Bounds(GameObject& root, const std::string& path) {
        GameObject* node = Node(root, path);
        EXPECT_NE(node, nullptr) << path;
        // A missing node is recorded as a failure and gives an empty rectangle, so the caller can
        // go on without a null check.
        return node ? node->GetComponent<RectTransform>()->ScreenBounds() : Rect{};
    }
    // Screen bounds are y-up from the bottom; images are y-down.
    static Color At(const Image& image, float x, float yUp) {
        // In an image 1920 high, yUp 0 is row 1919 and yUp 1919 is row 0.
        return image.GetPixel(static_cast<int>(x), image.Height() - 1 - static_cast<int>(yUp));
    }
    static int BrightPixels(const Image& image, Rect r) {
        int count = 0;
        // Edges are cut to whole pixels and the far edge is left out: x 10.6 with width 9.6 scans
        // columns 10 to 19. An empty rectangle counts nothing and so fails the check for a drawn
        // number.
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                Color c = At(image, static_cast<float>(x), static_cast<float>(y));
                if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++count;
            }
        return count;
    }
};

TEST_F(CurrencyWidgetsScreenshot, PillsShowIconAndNumberOverTheMenu) {
    // These values go to the store past PlayerData, whose cache was emptied in SetUp, so the
    // widgets placed next must find them on their first read.
    game::CryptoPrefs::SetInt(PlayerData::GOLD_COUNT, 12345);
    game::CryptoPrefs::SetInt(PlayerData::DIAMOND_COUNT, 678);
    game::CryptoPrefs::SetInt(PlayerData::GAME_LEVEL, 8);
    GameObject* gold = Place("UIElementGold", {-300, 700});
    GameObject* diamond = Place("UIElementDiamond", {60, 700});
    GameObject* level = Place("UIElementLevel", {-120, 560});
    ASSERT_TRUE(gold && diamond && level);
    for (int i = 0; i < 3; ++i) Frame();
    render->DrawFrame();
    // Reads back the frame just drawn, so DrawFrame has to come first.
    Image shot = render->ReadPixels();
    EXPECT_TRUE(shot.SavePng(std::string(MOTODRUM_TEST_BINARY_DIR) + "/currency-widgets.png"));

    struct Case {
        GameObject* widget;
        const char* name;
        bool iconIsWarm; // gold coin and level star against the blue diamond
    };
    for (const Case& c : {Case{gold, "gold", true}, Case{diamond, "diamond", false}, Case{level, "level", true}}) {
        Rect pill = Bounds(*c.widget, "Pill");
        // Sampled 70 pixels in from the right edge and 12 above the bottom. A sum below 0.9 means
        // less than 0.3 per channel on average.
        Color inPill = At(shot, pill.x + pill.width - 70, pill.y + 12);
        EXPECT_LT(inPill.r + inPill.g + inPill.b, 0.9f) << c.name << ": the pill is dark";
        Rect icon = Bounds(*c.widget, "Icon");
        // Heights count upwards here, so 0.62 lies a little above the middle of the icon.
        Color centre = At(shot, icon.x + icon.width * 0.5f, icon.y + icon.height * 0.62f);
        if (c.iconIsWarm) EXPECT_GT(centre.r, centre.b + 0.2f) << c.name;
        else EXPECT_GT(centre.b, centre.r + 0.2f) << c.name;
        EXPECT_GT(BrightPixels(shot, Bounds(*c.widget, "Count")), 150) << c.name << ": the number is drawn";
    }
    Rect plus = Bounds(*gold, "PlusButton");
    // Sampled 8 pixels above the button's lower edge. White or grey has equal red and green and
    // would fail the check below.
    Color plusEdge = At(shot, plus.x + plus.width * 0.5f, plus.y + 8);
    EXPECT_GT(plusEdge.g, plusEdge.r + 0.15f) << "green plus button";
}

} // namespace
} // namespace progress_test
