// The kept frame: a frame that redraws only what changed must match, pixel for
// pixel, the same frame drawn whole; a frame where nothing changed draws nothing.
// Both ways of keeping the last frame are checked: the window's own back buffer
// (where the window says it keeps it) and the renderer's off-screen copy.
#include <cstring>
#include <tuple>

#include "engine/render/UiDrawList.h"
#include "tests/render/RenderTestSupport.h"

namespace rendertest {
namespace {

struct Stage {
    MeshRenderer* left = nullptr;  // opaque, lit
    MeshRenderer* right = nullptr; // opaque, far from the left one
    MeshRenderer* glass = nullptr; // transparent, in front of the left one
    Camera* camera = nullptr;
    UiDrawList ui;
    float badgeX = 10;
    Color badgeColor = Color::Green();
};

// A translucent dimmer over the whole screen (a pop-up's backdrop), a clipped
// panel and a small badge that the cases move or recolour.
void BuildUi(Stage& s) {
    s.ui.Clear();
    s.ui.AddQuad(0, 0, kWidth, kHeight, 0, 0, 1, 1, {0, 0, 0, 0.4f}, nullptr);
    s.ui.PushClip({20, 20, 40, 30});
    s.ui.AddQuad(10, 10, 70, 70, 0, 0, 1, 1, {1, 1, 1, 0.7f}, nullptr);
    s.ui.PopClip();
    s.ui.AddQuad(s.badgeX, 120, s.badgeX + 12, 132, 0, 0, 1, 1, s.badgeColor, nullptr);
}

struct ChangeCase {
    const char* name;
    void (*change)(Stage&);
    bool partial; // expected to redraw less than the screen
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

// The game's window has no depth buffer: its kept frames take the 3D view from the
// scene buffer, clipped to each changed rectangle on the way in.
enum class Keeper { Window, DepthlessWindow, OwnCopy };
std::string KeeperName(Keeper k) {
    return k == Keeper::Window ? "InTheWindow" : k == Keeper::DepthlessWindow ? "InADepthlessWindow" : "InAnOwnCopy";
}

class PartialRedrawStage : public GlTest {
protected:
    void Keep(Keeper keeper, int width = kWidth, int height = kHeight) {
        if (keeper == Keeper::DepthlessWindow) {
            // A renderer of its own on its own window (the suite's draws nothing meanwhile).
            ownWindow = Window::Create({.title = "depthless", .width = width, .height = height, .resizable = false,
                                        .vsync = false, .hidden = true, .depthBuffer = false});
            if (!ownWindow) GTEST_SKIP() << "no window without a depth buffer";
            ASSERT_FALSE(ownWindow->HasDepthBuffer());
            if (!ownWindow->KeepsBackBuffer()) GTEST_SKIP() << "this window does not keep its back buffer";
            render = std::make_shared<RenderSystem>(ownWindow);
        } else if (keeper == Keeper::Window && !SharedWindow()->KeepsBackBuffer()) {
            GTEST_SKIP() << "this window does not keep its back buffer between frames";
        }
        keptInWindow = keeper != Keeper::OwnCopy;
        render->SetKeptFrameInWindow(keptInWindow);
    }
    void TearDown() override {
        if (ownWindow) {
            render.reset(); // its GL objects go with the context they were made in
            ownWindow.reset();
            SharedWindow()->MakeCurrent();
        }
        GlTest::TearDown();
    }
    std::shared_ptr<Window> ownWindow;
    // Drawn, read back, then shown as the game shows it (which must leave the kept
    // picture as it was for the next partial frame).
    Image Shown() {
        render->DrawFrame();
        Image image = render->ReadPixels();
        if (render->LastFrameStats().redrawnPixels > 0 && render->LastFrameStats().redrawnPixels < kWidth * kHeight) {
            EXPECT_EQ(render->KeptFrameInWindow(), keptInWindow) << "the partial frame went to the other keeper";
        }
        render->Present();
        return image;
    }
    void Build(Stage& s) {
        s.camera = AddCamera({0, 0, -5}, Color::Blue());
        s.camera->clearFlags = CameraClear::Skybox; // the gradient must come back exactly where redrawn
        RenderSettings::fog = true;
        RenderSettings::fogColor = {0.8f, 0.7f, 0.6f, 1};
        AddLight({30, 20, 0});
        s.left = AddBox({-0.6f, 0.5f, 0}, {0.4f, 0.4f, 0.4f}, Material::Create(Color::Red()));
        s.right = AddBox({0.6f, -0.9f, 0}, {0.3f, 0.3f, 0.3f}, Material::Create(Color{1, 1, 0, 1}));
        auto glass = Material::Create(Color{0.2f, 0.9f, 0.9f, 0.5f}, false);
        glass->transparent = true;
        s.glass = AddBox({-0.5f, 0.4f, -1}, {0.3f, 0.3f, 0.1f}, glass);
        render->SetUiDrawListProvider([&s] { return &s.ui; });
        BuildUi(s);
    }
    static long long Differing(const Image& a, const Image& b) {
        if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
        long long n = 0;
        for (size_t i = 0; i < a.ByteSize(); i += 4) n += std::memcmp(a.Data() + i, b.Data() + i, 4) != 0;
        return n;
    }
    // Makes the change, shows it as a partial frame, then the same frame drawn whole:
    // the two must be the same to the bit, and the change must show against `before`.
    void ExpectPartialMatchesWhole(const ChangeCase& change, Stage& s, const Image& before, long long screenPixels) {
        change.change(s);
        const Image partial = Shown();
        const long long redrawn = render->LastFrameStats().redrawnPixels;
        render->ForceFullRedraw();
        const Image whole = Shown();
        ASSERT_EQ(render->LastFrameStats().redrawnPixels, screenPixels);
        EXPECT_GT(Differing(before, whole), 0) << "the change must show, or the comparison proves nothing";
        EXPECT_EQ(Differing(partial, whole), 0);
        if (change.partial) {
            EXPECT_GT(redrawn, 0);
            EXPECT_LT(redrawn, screenPixels / 2);
        } else {
            EXPECT_EQ(redrawn, screenPixels);
        }
    }
    bool keptInWindow = false;
};

class PartialRedraw : public PartialRedrawStage, public ::testing::WithParamInterface<std::tuple<ChangeCase, Keeper>> {};

TEST_P(PartialRedraw, MatchesTheSameFrameDrawnWhole) {
    const auto& [change, keeper] = GetParam();
    Keep(keeper);
    Stage s;
    Build(s);
    const Image before = Shown();
    (void)Shown(); // nothing changed: nothing drawn, nothing shown
    ExpectPartialMatchesWhole(change, s, before, static_cast<long long>(kWidth) * kHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PartialRedraw,
    ::testing::Combine(::testing::Values(
        ChangeCase{"TurnedBox",
                   [](Stage& s) { s.left->GetGameObject().GetTransform().SetLocalEulerAngles({0, 30, 10}); }, true},
        // Its old place must be cleared back to the sky, and the glass over it redrawn.
        ChangeCase{"MovedBoxUnderGlass",
                   [](Stage& s) { s.left->GetGameObject().GetTransform().SetPosition({-0.2f, 0.9f, 0}); }, true},
        ChangeCase{"TwoFarApartBoxes",
                   [](Stage& s) {
                       s.left->GetGameObject().GetTransform().SetLocalEulerAngles({0, 25, 0});
                       s.right->GetGameObject().GetTransform().SetLocalEulerAngles({0, 40, 0});
                   },
                   true},
        ChangeCase{"RecolouredMaterial", [](Stage& s) { s.right->material->color = Color{0, 1, 1, 1}; }, true},
        ChangeCase{"MovedBadge",
                   [](Stage& s) {
                       s.badgeX = 60;
                       BuildUi(s);
                   },
                   true},
        ChangeCase{"RecolouredBadge",
                   [](Stage& s) {
                       s.badgeColor = Color{1, 0, 1, 1};
                       BuildUi(s);
                   },
                   true},
        ChangeCase{"MovedCamera",
                   [](Stage& s) { s.camera->GetGameObject().GetTransform().SetPosition({0.3f, 0, -5}); }, false},
        ChangeCase{"FogColour", [](Stage&) { RenderSettings::fogColor = {0.3f, 0.7f, 0.6f, 1}; }, false},
        ChangeCase{"UiQuadAdded",
                   [](Stage& s) { s.ui.AddQuad(40, 40, 50, 50, 0, 0, 1, 1, Color::White(), nullptr); }, false},
        ChangeCase{"HiddenBox", [](Stage& s) { s.right->GetGameObject().SetActive(false); },
                   false}),
        ::testing::Values(Keeper::Window, Keeper::DepthlessWindow, Keeper::OwnCopy)),
    [](const auto& info) { return std::get<0>(info.param).name + KeeperName(std::get<1>(info.param)); });

class KeptFrame : public PartialRedrawStage, public ::testing::WithParamInterface<Keeper> {};
INSTANTIATE_TEST_SUITE_P(Keepers, KeptFrame, ::testing::Values(Keeper::Window, Keeper::DepthlessWindow, Keeper::OwnCopy),
                         [](const auto& info) { return KeeperName(info.param); });

TEST_P(KeptFrame, NothingChangedDrawsNothingAndTheFrameStaysReadable) {
    Keep(GetParam());
    Stage s;
    Build(s);
    const Image first = Shown();
    const Image again = Shown();
    EXPECT_EQ(render->LastFrameStats().redrawnPixels, 0);
    EXPECT_EQ(render->LastFrameStats().drawCalls, 0);
    EXPECT_EQ(Differing(first, again), 0);
    // A texture edited in place is a change even though every quad stayed put.
    auto picture = Texture::Create(Image(2, 2, Color::White()), TextureFilter::Nearest);
    s.ui.AddQuad(70, 10, 90, 30, 0, 0, 1, 1, Color::White(), picture);
    (void)Shown();
    Image edited(2, 2, Color::Black());
    picture->Replace(std::move(edited));
    const Image changed = Shown();
    EXPECT_GT(render->LastFrameStats().redrawnPixels, 0);
    EXPECT_TRUE(Near(ScreenPixel(changed, 80, 20), Color::Black(), 0.01f));
}

// A launch's first frame goes straight into the window, at full size whatever the
// scene scale; the kept frame starts with the next change (drawn whole once) and the
// partial frames after it match the straight one.
TEST_P(KeptFrame, AStraightFirstFrameLooksLikeTheKeptOnesThatFollowIt) {
    Keep(GetParam());
    Stage s;
    Build(s);
    render->SetSceneScale(0.5f);
    render->DrawNextWholeFrameStraight();
    const Image straight = Shown();
    EXPECT_EQ(render->LastFrameStats().redrawnPixels, kWidth * kHeight);
    Transform& box = s.left->GetGameObject().GetTransform();
    const Vector3 angles = box.LocalEulerAngles();
    box.SetLocalEulerAngles({0, 30, 10});
    (void)Shown();
    EXPECT_EQ(render->LastFrameStats().redrawnPixels, kWidth * kHeight) << "nothing kept yet: drawn whole";
    box.SetLocalEulerAngles(angles);
    const Image back = Shown();
    EXPECT_GT(render->LastFrameStats().redrawnPixels, 0);
    EXPECT_LT(render->LastFrameStats().redrawnPixels, kWidth * kHeight / 2);
    EXPECT_EQ(Differing(straight, back), 0);
}

// What remakes the kept frame and the scene buffer (a scene change lets them go;
// short depth makes them again with 16 bits): the next frame is drawn whole though
// it changes only a badge, and the frames after it are kept and redrawn in part
// again, each the same as the frame drawn whole.
TEST_P(KeptFrame, AfterTheBuffersAreRemadeOneFrameIsWholeAndKeepingResumes) {
    const struct {
        const char* what;
        void (*remake)(RenderSystem&);
    } cases[] = {
        {"the scene changed", [](RenderSystem& r) { r.OnSceneUnloaded(); }},
        {"short depth on", [](RenderSystem& r) { r.SetShortDepthRange(true); }},
        {"short depth off at a scene change", [](RenderSystem& r) { r.OnSceneUnloaded(); }},
    };
    Keep(GetParam());
    Stage s;
    Build(s);
    (void)Shown();
    const ChangeCase movedBadge{"MovedBadge",
                                [](Stage& st) {
                                    st.badgeX += 10;
                                    BuildUi(st);
                                },
                                true};
    float angle = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        angle += 20;
        s.left->GetGameObject().GetTransform().SetLocalEulerAngles({0, angle, 10});
        (void)Shown();
        ASSERT_LT(render->LastFrameStats().redrawnPixels, kWidth * kHeight / 2) << "kept before the change";
        c.remake(*render);
        movedBadge.change(s);
        const Image first = Shown();
        EXPECT_EQ(render->LastFrameStats().redrawnPixels, kWidth * kHeight) << "nothing kept across the change";
        // Kept again after that one whole frame.
        ExpectPartialMatchesWhole(movedBadge, s, first, static_cast<long long>(kWidth) * kHeight);
        (void)Shown(); // kept again for the next case
    }
}

TEST_F(PartialRedrawStage, OffDrawsEveryFrameWhole) {
    Stage s;
    Build(s);
    render->SetPartialRedraw(false);
    (void)Frame();
    (void)Frame();
    EXPECT_EQ(render->LastFrameStats().redrawnPixels, kWidth * kHeight);
}

} // namespace
} // namespace rendertest

namespace rendertest {
namespace {

// Things out of every view draw nothing, however they move: the frame draws nothing
// either (a box behind the camera once made every frame whole: its box's projection
// is unbounded there).
TEST_F(PartialRedrawStage, MovesOutOfSightRedrawNothing) {
    Keep(Keeper::OwnCopy);
    Stage s;
    Build(s);
    MeshRenderer* behind = AddBox({0, 0, -9}, {0.3f, 0.3f, 0.3f}, Material::Create(Color::White()));
    MeshRenderer* aside = AddBox({40, 0, 0}, {0.3f, 0.3f, 0.3f}, Material::Create(Color::White()));
    const Image before = Shown();
    (void)Shown();
    behind->GetGameObject().GetTransform().SetPosition({0.2f, -0.1f, -9});
    aside->GetGameObject().GetTransform().SetLocalEulerAngles({0, 30, 0});
    const Image after = Shown();
    EXPECT_EQ(render->LastFrameStats().redrawnPixels, 0);
    EXPECT_EQ(Differing(before, after), 0);
}

// A race keeps its partial frames at the scene scale: through the half-size scene
// buffer the whole frames left, into the depthless window's back buffer, each
// rectangle's stretch and UI redrawn under its scissor. They must match the whole
// frame at that scale to the bit. The window spans several of llvmpipe's 64-pixel
// tiles, and not a whole number of them down, so rectangles lie off its corner.
class PartialRedrawAtSceneScale : public PartialRedrawStage, public ::testing::WithParamInterface<ChangeCase> {
protected:
    static constexpr int kW = 320, kH = 420;
    void SetUp() override {
        PartialRedrawStage::SetUp();
        if (IsSkipped()) return;
        Keep(Keeper::DepthlessWindow, kW, kH);
        if (IsSkipped()) return;
        render->SetSceneScale(0.5f);
        render->SetKeptAtSceneScale(true);
    }
};

TEST_P(PartialRedrawAtSceneScale, MatchesTheSameFrameDrawnWholeAtThatScale) {
    const ChangeCase& change = GetParam();
    Stage s;
    Build(s);
    (void)Shown();
    const Image before = Shown(); // the first frame that keeps the picture: drawn whole
    ASSERT_TRUE(render->KeptFrameInWindow());
    ExpectPartialMatchesWhole(change, s, before, static_cast<long long>(kW) * kH);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PartialRedrawAtSceneScale,
    ::testing::Values(
        ChangeCase{"TurnedBox",
                   [](Stage& s) { s.left->GetGameObject().GetTransform().SetLocalEulerAngles({0, 30, 10}); }, true},
        ChangeCase{"MovedBoxUnderGlass",
                   [](Stage& s) { s.left->GetGameObject().GetTransform().SetPosition({-0.2f, 0.9f, 0}); }, true},
        ChangeCase{"TurnedFarBox",
                   [](Stage& s) { s.right->GetGameObject().GetTransform().SetLocalEulerAngles({0, 40, 0}); }, true},
        ChangeCase{"MovedBadge",
                   [](Stage& s) {
                       s.badgeX = 60;
                       BuildUi(s);
                   },
                   true},
        ChangeCase{"MovedCamera",
                   [](Stage& s) { s.camera->GetGameObject().GetTransform().SetPosition({0.3f, 0, -5}); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Where partial frames cannot go through the scene buffer (a window with a depth
// buffer, the own copy), a race draws every frame whole at its scale rather than
// switch its 3D view to full size whenever it stands still.
class KeptAtSceneScaleElsewhere : public PartialRedrawStage, public ::testing::WithParamInterface<Keeper> {};
INSTANTIATE_TEST_SUITE_P(Keepers, KeptAtSceneScaleElsewhere, ::testing::Values(Keeper::Window, Keeper::OwnCopy),
                         [](const auto& info) { return KeeperName(info.param); });

TEST_P(KeptAtSceneScaleElsewhere, DrawsEveryFrameWholeAtThatScale) {
    Keep(GetParam());
    render->SetSceneScale(0.5f);
    render->SetKeptAtSceneScale(true);
    Stage s;
    Build(s);
    const Image first = Shown();
    Transform& box = s.left->GetGameObject().GetTransform();
    box.SetLocalEulerAngles({0, 30, 10});
    const Image turned = Shown();
    EXPECT_EQ(render->LastFrameStats().redrawnPixels, kWidth * kHeight);
    EXPECT_FALSE(render->KeptFrameInWindow());
    box.SetLocalEulerAngles({0, 0, 0});
    const Image back = Shown();
    EXPECT_EQ(render->LastFrameStats().redrawnPixels, kWidth * kHeight);
    EXPECT_GT(Differing(first, turned), 0);
    EXPECT_EQ(Differing(first, back), 0) << "the same scale as the first frame";
}

} // namespace
} // namespace rendertest
