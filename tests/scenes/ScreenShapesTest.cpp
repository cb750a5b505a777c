// Every phone shape the game meets, from 3:4 to 9:21: the menu, the consent page,
// the settings, store, sign-in, equipment and synthesis screens and the race HUD
// are each opened the way a player opens them, and every drawn node must lie on
// the screen (a part clipped away by a mask, as in a scrolled list, is not drawn
// and is not counted).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/App.h"
#include "engine/platform/FakeAppServices.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTemplates.h"
#include "game/audio/SoundEmitter.h"
#include "game/autoplay/HeadlessRace.h"
#include "game/content/dialogs/DialogPictures.h"
#include "game/content/equipment/EquipmentContent.h"
#include "game/content/land/LandContent.h"
#include "game/content/progress/ProgressPictures.h"
#include "game/equipment/EquipmentUiTypes.h"
#include "game/equipment/ReadWriteEquipsData.h"
#include "game/progress/PlayerData.h"
#include "game/progress/ProgressUiTypes.h"
#include "game/race/GameCentral.h"
#include "game/scenes/MenuCanvas.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/RaceScene.h"
#include "game/screens/ScreenTypes.h"
#include "game/toolkit/ToolkitUiTypes.h"
#include "tests/scenes/WholeGameSupport.h"

namespace {

using namespace engine;
using game::GameCentral;

constexpr float kShapeDt = 1.0f / 60;

// One screen size in pixels. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct Shape {
    const char* name;
    int width, height;
};

// GoogleTest finds this by argument lookup and prints the shape's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const Shape& s, std::ostream* out) { *out << s.name; }

// Sets up the whole game once per shape, with the screen size as the test parameter, and walks the
// node tree of an opened screen to see that what it draws stays inside that size.
class ScreenShapes : public ::testing::TestWithParam<Shape> {
protected:
    Runtime rt;
    std::shared_ptr<InputSystem> input = std::make_shared<InputSystem>();

    void SetUp() override {
        // The app with this shape's size is installed before any content or scene is registered,
        // so everything after it meets the right screen.
        whole_game_test::InstallFreshApp(GetParam().width, GetParam().height);
        whole_game_test::RegisterGame(rt, input);
        game::RegisterEquipmentUiTypes();
        game::ReadWriteEquipsData::Initialize();
        whole_game_test::RegisterScenes(rt);
        // A fixed seed gives each shape the same random draws on every run, so a failure can be
        // repeated.
        Random::Seed(20261225);
    }
    void TearDown() override {
        whole_game_test::ClearGame(rt);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(kShapeDt);
    }
    // The condition is tested before each frame and once more after the last, so one that already
    // holds costs no frame. The limit is game time: 5 seconds are about 300 frames, however long
    // they take to run.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kShapeDt); i < n; ++i) {
            if (done()) return true;
            rt.Frame(kShapeDt);
        }
        return done();
    }
    // Skips nodes that are hidden or already marked for destruction, so a screen counts as gone as
    // soon as Destroy is called on it. Where several shown nodes share a name, the first in the
    // runtime's order wins; with none the result is null.
    static GameObject* Shown(const std::string& name) {
        for (const auto& object : Runtime::Current()->Objects())
            if (object->Name() == name && object->ActiveInHierarchy() && !object->DestroyRequested()) return object.get();
        return nullptr;
    }
    void Tap(const std::string& name) {
        GameObject* node = Shown(name);
        ASSERT_NE(node, nullptr) << name;
        // Laying out first makes the bounds current, since the touch is aimed by screen position
        // and not by node. Anything covering that point can therefore take the tap instead.
        UiSystem::LayoutAll();
        const Vector2 p = node->GetComponent<RectTransform>()->ScreenBounds().Center();
        // Down and up get a frame each, so the press is seen before the release.
        input->InjectTouch(0, TouchAction::Down, p);
        rt.Frame(kShapeDt);
        input->InjectTouch(0, TouchAction::Up, p);
        rt.Frame(kShapeDt);
    }

    // Every drawn graphic under `root`, cut to the masks above it, lies on the
    // screen. A graphic as large as the screen or larger is a backdrop that is
    // meant to bleed past the edges.
    void ExpectOnScreen(const std::string& screen, GameObject* root) {
        ASSERT_NE(root, nullptr) << screen;
        UiSystem::LayoutAll();
        const float W = static_cast<float>(GetParam().width), H = static_cast<float>(GetParam().height);
        // Reaches from -1e6 to 1e6 on both axes, far past any tested screen, so the clip changes
        // nothing until a mask narrows it.
        const Rect everything{-1e6f, -1e6f, 2e6f, 2e6f};
        Check(screen, *root, root->Name(), everything, W, H);
    }

private:
    // The overlap of two rectangles. {0, 0, 100, 100} with {80, 50, 100, 100} gives {80, 50, 20,
    // 50}. Where they don't meet, the negative size is raised to 0, which the caller reads as
    // nothing drawn.
    static Rect Intersect(const Rect& a, const Rect& b) {
        const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    // Checks one node, then its children. The clip is passed by value, so a mask narrows it for
    // the nodes below but not for its siblings.
    void Check(const std::string& screen, GameObject& node, const std::string& path, Rect clip, float W, float H) {
        if (!node.ActiveInHierarchy() || node.DestroyRequested()) return;
        auto* rect = node.GetComponent<RectTransform>();
        // A node without a rectangle ends the walk here, and its children are not visited either.
        if (!rect) return;
        const Rect bounds = rect->ScreenBounds();
        auto* graphic = node.GetComponent<Graphic>();
        // Only a graphic smaller than the screen in both directions is checked. A bar of 1080x200
        // on a screen 1080 wide is left out, as it reaches the full width.
        if (graphic && graphic->Enabled() && graphic->color.a > 0 && bounds.width < W && bounds.height < H) {
            const Rect drawn = Intersect(bounds, clip);
            if (drawn.width > 0 && drawn.height > 0) {
                constexpr float slack = 0.5f; // rounding of the layout
                // With a width of 1080 a right edge at 1080.5 still passes and one at 1081 fails.
                EXPECT_TRUE(drawn.x >= -slack && drawn.y >= -slack && drawn.x + drawn.width <= W + slack &&
                            drawn.y + drawn.height <= H + slack)
                    << screen << ": " << path << " at (" << drawn.x << ", " << drawn.y << ") " << drawn.width << "x"
                    << drawn.height << " on " << W << "x" << H;
            }
        }
        // Narrowed only after the node's own graphic was checked, so a mask cuts its children and
        // not itself. Nested masks add up, each overlap being taken with the clip so far.
        if (Mask::Clips(node)) clip = Intersect(clip, bounds);
        for (Transform* child : node.GetTransform().Children())
            Check(screen, child->GetGameObject(), path + "/" + child->GetGameObject().Name(), clip, W, H);
    }
};

TEST_P(ScreenShapes, MenusDialogsAndTheRaceHudFitWithoutClipping) {
    rt.LoadScene(game::kMenuSceneIndex);
    Frames(2);
    GameObject* consent = Shown("UIServerPrivacy");
    ASSERT_NE(consent, nullptr);
    GameObject* menu = Shown(game::MenuCanvas::kTemplate);
    ASSERT_NE(menu, nullptr);
    // The walk starts at the menu's root, so the menu's own nodes are checked in this state as
    // well.
    ExpectOnScreen("consent page", menu);
    Tap("AgreeButton");
    Frames(1);
    ASSERT_EQ(Shown("UIServerPrivacy"), nullptr);
    ExpectOnScreen("menu", menu);

    // Each menu screen opened by its button, checked, and taken away again.
    struct Opened {
        const char* button;
        const char* screen;
    };
    for (const Opened& o : {Opened{"SettingButton", "UISetting"}, Opened{"StoreButton", "UIStore"},
                            Opened{"DaySignButton", "UIDaySign"}, Opened{"EquipsButton", "UIEquips"}}) {
        Tap(o.button);
        ASSERT_TRUE(RunUntil([&] { return Shown(o.screen) != nullptr; }, 2)) << o.screen;
        // 30 frames are half a second.
        Frames(30); // opening animations settle
        ExpectOnScreen(o.screen, Shown(o.screen));
        // The synthesis screen is reached only from the equipment screen, so it is checked while
        // that one is open and removed first.
        if (std::string(o.screen) == "UIEquips") {
            Tap("SynthesisButton");
            ASSERT_TRUE(RunUntil([] { return Shown("UIEquipsSynthesis") != nullptr; }, 2));
            Frames(30);
            ExpectOnScreen("UIEquipsSynthesis", Shown("UIEquipsSynthesis"));
            Destroy(Shown("UIEquipsSynthesis"));
            Frames(1);
        }
        // Destroyed directly, so the check doesn't depend on how each screen closes. It has to be
        // gone before the next pass, whose tap is aimed at a menu button it could cover.
        Destroy(Shown(o.screen));
        Frames(2);
    }

    Tap("RaceButton");
    ASSERT_TRUE(RunUntil([&] { return rt.ActiveSceneIndex() == game::kRaceSceneIndex && Shown("StartButton"); }, 5));
    // The start button can be shown while the loading cover still lies over it, so the tap has to
    // wait for the cover to go.
    ASSERT_TRUE(RunUntil([] { return Shown("LoadingOverlay") == nullptr; }, 5));
    ExpectOnScreen("grid", Shown("UIPreparation"));
    Tap("StartButton");
    ASSERT_TRUE(RunUntil([] { return GameCentral::CurrentGameState() == game::GameState::Playing; }, 10));
    ASSERT_TRUE(RunUntil([] { return Shown("UIPlaying") != nullptr; }, 10));
    // Lets the race run for a second, so the HUD is measured in use and not in its first frame.
    Frames(60);
    ExpectOnScreen("race HUD", Shown("UIPlaying"));
}

// Some shapes share a ratio but not a size, such as 540x1200, 1080x2400 and 1440x3200, which shows
// errors of scaling apart from errors of shape. The last argument names each test after its shape
// instead of its index.
INSTANTIATE_TEST_SUITE_P(Phones, ScreenShapes,
                         ::testing::Values(Shape{"9x16_1080x1920", 1080, 1920}, Shape{"9x19_5_1080x2340", 1080, 2340},
                                           Shape{"9x20_540x1200", 540, 1200},
                                           Shape{"9x20_1080x2400", 1080, 2400}, Shape{"9x20_1440x3200", 1440, 3200},
                                           Shape{"9x21_1080x2520", 1080, 2520}, Shape{"9x20_480x1080", 480, 1080},
                                           Shape{"3x4_1536x2048", 1536, 2048}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
