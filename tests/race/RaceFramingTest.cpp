// The race as a player sees it, on the phone shapes the game is made for: a
// seeded autoplay race with the game's own scene and screen, checked every
// frame from the projected bounds of the models — the human rider inside the
// play area and clear of every HUD element while racing, the lens outside every
// model through the start swoop and the finish zoom — and drawn (when there is
// a GL context) at the grid, mid-swoop, beside a rival, under a boost alert and
// on the results card, saved as PNGs in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/App.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTemplates.h"
#include "game/audio/SoundEmitter.h"
#include "game/autoplay/Autopilot.h"
#include "game/autoplay/HeadlessRace.h"
#include "game/content/dialogs/DialogPictures.h"
#include "game/content/equipment/EquipmentContent.h"
#include "game/content/land/LandContent.h"
#include "game/content/progress/ProgressPictures.h"
#include "game/equipment/ReadWriteEquipsData.h"
#include "game/progress/ProgressUiTypes.h"
#include "game/props/Buffer.h"
#include "game/race/CameraClearance.h"
#include "game/race/CameraControl.h"
#include "game/race/GameCentral.h"
#include "game/race/SceneControl.h"
#include "game/race/UICanvas.h"
#include "game/riders/Player.h"
#include "game/scenes/RaceScene.h"
#include "game/screens/DialogAlert.h"
#include "game/screens/ScreenTypes.h"
#include "game/toolkit/ToolkitUiTypes.h"

namespace {

using namespace engine;
using game::GameCentral;
using game::GameState;

struct Shape {
    int width, height;
    int rate = 60; // frames a second
};

Rect Overlap(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return x1 > x0 && y1 > y0 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

std::string Describe(Rect r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ") " +
           std::to_string(static_cast<int>(r.width)) + " x " + std::to_string(static_cast<int>(r.height));
}

class RaceFraming : public ::testing::TestWithParam<Shape> {
protected:
    Runtime rt;
    std::shared_ptr<Window> window;
    std::shared_ptr<RenderSystem> render;
    std::shared_ptr<UiSystem> ui = std::make_shared<UiSystem>();
    std::optional<LogCapture> quiet; // missing equipment and clips warn on every race
    int width = 0, height = 0;

    void SetUp() override {
        width = GetParam().width;
        height = GetParam().height;
        {
            LogCapture noWindow;
            window = Window::Create({.title = "race framing", .width = width, .height = height, .resizable = false,
                                     .vsync = false, .hidden = true});
        }
        // The checks need no pictures: without a context (or at a size the display
        // refuses) they still run, only the shots are skipped.
        if (window && (window->DrawableWidth() != width || window->DrawableHeight() != height)) window.reset();
        App::Install(nullptr);
        Prefs::Install(nullptr);
        App::SetScreenSize(width, height);
        GameCentral::Reset();
        game::SoundEmitter::Reset();
        rt.AddSystem(std::make_shared<InputSystem>());
        rt.AddSystem(ui);
        rt.AddSystem(std::make_shared<PhysicsWorld>());
        rt.AddSystem(std::make_shared<AudioSystem>(AudioSettings{.forceNull = true}));
        if (window) {
            render = std::make_shared<RenderSystem>(window);
            render->SetUiDrawListProvider([this] { return &ui->DrawList(); });
        }
        quiet.emplace();
        game::RegisterDialogPictures();
        game::RegisterToolkitUiTypes();
        game::RegisterScreenTypes();
        game::RegisterProgressPictures();
        game::RegisterProgressUiTypes();
        game::RegisterRaceContent();
        game::RegisterLandContent();
        game::RegisterEquipmentContent();
        game::HeadlessRace::RegisterSilentClips();
        ASSERT_GT(UiTemplates::RegisterAll(), 0);
        game::ReadWriteEquipsData::Initialize();
        Random::Seed(7);
        GameObject* host = GameObject::Create("Autopilot");
        host->MarkPersistent();
        auto* pilot = host->AddComponent<game::Autopilot>();
        pilot->races = 1;
        pilot->output = [](const std::string&) {};
        rt.RegisterScene(game::kRaceSceneIndex, "Race", game::BuildRaceScene);
        rt.LoadScene(game::kRaceSceneIndex);
    }
    void TearDown() override {
        rt.DestroyAll();
        render.reset();
        quiet.reset();
        GameCentral::Reset();
        game::SoundEmitter::Reset();
        Resources::Clear();
        RenderSettings::Reset();
        Prefs::Install(nullptr);
        App::Install(nullptr);
    }

    std::string Name() const {
        return std::to_string(width) + "x" + std::to_string(height) +
               (GetParam().rate == 60 ? "" : "-" + std::to_string(GetParam().rate) + "fps");
    }
    void Shoot(const std::string& what) {
        if (!render) return;
        render->DrawFrame();
        EXPECT_TRUE(render->ReadPixels().SavePng(std::string(MOTODRUM_TEST_BINARY_DIR) + "/race-framing-" + what +
                                                 "-" + Name() + ".png"));
    }

    // Everything drawn with the rider, its effects (a bubble, a flame) included.
    static std::optional<Bounds> ModelOf(int rider) {
        game::Player* p = GameCentral::GetPlayer(rider);
        GameObject* model = p ? p->MototbikeMesh.Get() : nullptr;
        Bounds box;
        if (!model || !game::CameraClearance::ModelBounds(*model, box)) return std::nullopt;
        return box;
    }
    // The rider and its motorbike alone: a bubble around a trapped rider is wider than the road's middle.
    static std::optional<Bounds> RiderOf(int rider) {
        game::Player* p = GameCentral::GetPlayer(rider);
        if (!p) return std::nullopt;
        std::vector<Bounds> parts;
        for (GameObject* part : {p->CharacterModel.Get(), p->BodyModel.Get()})
            if (part) game::CameraClearance::PartBounds(*part, parts);
        if (parts.empty()) return std::nullopt;
        Vector3 lo = parts[0].Min(), hi = parts[0].Max();
        for (const Bounds& b : parts) {
            lo = {std::min(lo.x, b.Min().x), std::min(lo.y, b.Min().y), std::min(lo.z, b.Min().z)};
            hi = {std::max(hi.x, b.Max().x), std::max(hi.y, b.Max().y), std::max(hi.z, b.Max().z)};
        }
        return Bounds::FromMinMax(lo, hi);
    }
    // The model's box on the screen (pixels, y up); empty when part of it is behind the lens.
    static std::optional<Rect> OnScreen(const Camera& camera, const Bounds& box) {
        Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 e = box.extents;
            const Vector3 p = camera.WorldToScreenPoint(
                box.center + Vector3{corner & 1 ? e.x : -e.x, corner & 2 ? e.y : -e.y, corner & 4 ? e.z : -e.z});
            if (p.z <= 0) return std::nullopt;
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        return Rect::MinMax(lo, hi);
    }
    static Rect ScreenRect(const GameObject& node) {
        const auto* rect = node.GetComponent<RectTransform>();
        return rect ? rect->ScreenBounds() : Rect{};
    }
    // What the race panel and the race alerts cover, by name.
    static std::vector<std::pair<std::string, Rect>> Hud() {
        std::vector<std::pair<std::string, Rect>> out;
        auto* screen = FindObjectOfType<game::UICanvas>();
        GameObject* panel = screen ? screen->UIPlaying.Get() : nullptr;
        if (panel && panel->ActiveInHierarchy())
            for (const char* path : {"ProgressBar", "ProgressBar/Marker", "ProgressBar/Flag", "Speedometer", "UIRanking"})
                if (Transform* t = panel->GetTransform().Find(path)) out.emplace_back(path, ScreenRect(t->GetGameObject()));
        if (RectTransform* layer = game::DialogAlert::RectMessage())
            for (Transform* child : layer->GetTransform().Children()) {
                const GameObject& alert = child->GetGameObject();
                if (!alert.ActiveInHierarchy() || alert.Name().rfind("UIAlert", 0) != 0) continue;
                if (Transform* banner = child->Find("Banner")) out.emplace_back(alert.Name(), ScreenRect(banner->GetGameObject()));
            }
        return out;
    }
    static bool AlertShown(const std::string& name) {
        for (const auto& [what, rect] : Hud())
            if (what == name) return true;
        return false;
    }

    // The lens outside every model, by more than its near plane reaches at the view's corners.
    void ExpectLensClear(const Camera& camera, const std::string& when) {
        const float tall = std::tan(camera.fieldOfView * 0.5f * kDeg2Rad);
        const float wide = tall * camera.Aspect();
        const float up = tall * (1 + std::fabs(camera.lensShift.y));
        const float side = wide * (1 + std::fabs(camera.lensShift.x));
        const float reach = camera.nearClipPlane * std::sqrt(1 + side * side + up * up);
        const Vector3 lens = camera.GetTransform().Position();
        std::vector<std::pair<std::string, Bounds>> models;
        for (int i = 0; i < GameCentral::PlayerCount; ++i)
            if (auto box = ModelOf(i)) models.emplace_back("rider " + std::to_string(i), *box);
        for (game::Buffer* prop : FindObjectsOfType<game::Buffer>()) {
            Bounds box;
            if (game::CameraClearance::ModelBounds(prop->GetGameObject(), box)) models.emplace_back("a prop", box);
        }
        auto* track = FindObjectOfType<game::SceneControl>();
        if (GameObject* finish = track ? track->finishObject.Get() : nullptr) {
            std::vector<Bounds> pieces;
            game::CameraClearance::PartBounds(*finish, pieces);
            for (const Bounds& box : pieces) models.emplace_back("a piece of the finish arch", box);
        }
        for (const auto& [what, box] : models) {
            if (!box.Contains(lens, reach)) continue;
            ADD_FAILURE() << when << ": the lens at (" << lens.x << ", " << lens.y << ", " << lens.z << ") is within "
                          << reach << " of " << what;
            ++lensFaults;
        }
    }

    int lensFaults = 0;
};

TEST_P(RaceFraming, TheRiderStaysInThePlayAreaClearOfTheHudAndTheLensOutsideEveryModel) {
    auto* control = FindObjectOfType<game::CameraControl>();
    ASSERT_NE(control, nullptr);
    // Generous: the HUD is placed so the rider has room to spare.
    const float edge = 0.02f * static_cast<float>(width);
    int racingFrames = 0, swoopFrames = 0, zoomFrames = 0, hudFaults = 0;
    bool grid = false, swoop = false, alongside = false, boost = false, results = false, finished = false;
    // The orbit's own turn moves the lens about 10 units a second at its fastest.
    constexpr float kGlide = 12;
    std::optional<Vector3> lastSeen;
    const int rate = GetParam().rate;
    const float dt = 1.0f / static_cast<float>(rate);
    for (int frame = 0; frame < 60 * rate && !results; ++frame) {
        rt.Frame(dt);
        const Camera* camera = Camera::Main();
        ASSERT_NE(camera, nullptr);
        const GameState phase = GameCentral::CurrentGameState();
        if (phase == GameState::Preparation && !grid && frame > rate / 2) {
            grid = true;
            Shoot("grid");
        }
        const bool swooping = phase == GameState::Playing && !control->useSlow;
        const bool zooming = phase == GameState::GameOver;
        // Seen from the rider, the lens glides: kept clear of a model, it does not pop.
        const Vector3 seen = camera->GetTransform().Position() - GameCentral::GetPlayerTransform()->Position();
        if ((swooping || zooming) && lastSeen)
            EXPECT_LT((seen - *lastSeen).Length(), kGlide * dt) << "frame " << frame << ": the lens jumped";
        lastSeen = swooping || zooming ? std::optional<Vector3>(seen) : std::nullopt;
        if (swooping || zooming) {
            ExpectLensClear(*camera, swooping ? "swoop" : "zoom");
            (swooping ? swoopFrames : zoomFrames)++;
        }
        if (swooping && !swoop && !control->nearFar && control->distance > 3.5f) {
            swoop = true;
            Shoot("swoop");
        }
        finished = finished || zooming;
        if (phase != GameState::Playing || !control->useSlow || finished) {
            auto* screen = FindObjectOfType<game::UICanvas>();
            GameObject* cancel = screen ? screen->GameOverButtonCancel.Get() : nullptr;
            if (zooming && cancel && cancel->ActiveInHierarchy()) {
                results = true;
                Shoot("results");
            }
            continue;
        }

        ++racingFrames;
        const bool underWay = racingFrames > 3 * rate; // the tap hint gone, the pack strung out
        const auto box = RiderOf(0);
        ASSERT_TRUE(box.has_value());
        const auto rider = OnScreen(*camera, *box);
        ASSERT_TRUE(rider.has_value()) << "frame " << frame;
        const Rect play{edge, edge, width - 2 * edge, height - 2 * edge};
        const bool inside = Overlap(*rider, play) == *rider;
        EXPECT_TRUE(inside) << "frame " << frame << ": the rider " << Describe(*rider) << " leaves the screen";
        hudFaults += !inside;
        for (const auto& [what, rect] : Hud()) {
            const Rect both = Overlap(*rider, rect);
            if (both.width <= 0) continue;
            ADD_FAILURE() << "frame " << frame << ": the rider " << Describe(*rider) << " is under " << what << " "
                          << Describe(rect);
            ++hudFaults;
        }
        if (hudFaults > 20) FAIL() << "stopping after 20 faults";

        if (!alongside && underWay) {
            for (int i = 1; i < GameCentral::PlayerCount; ++i) {
                auto other = RiderOf(i);
                auto seen = other ? OnScreen(*camera, *other) : std::nullopt;
                if (seen && std::fabs(other->center.z - box->center.z) < 1.5f && Overlap(*seen, play) == *seen) {
                    alongside = true;
                    Shoot("alongside");
                    break;
                }
            }
        }
        if (!boost && AlertShown("UIAlertSpeedUp")) {
            boost = true;
            for (int i = 0; i < rate / 5; ++i) rt.Frame(dt); // risen a little, as a player notices it
            Shoot("boost");
        }
    }
    EXPECT_TRUE(results) << "the race ended and showed its results";
    EXPECT_GT(swoopFrames, rate);
    EXPECT_GT(zoomFrames, rate);
    EXPECT_GT(racingFrames, 10 * rate);
    // The slow phone's race is there for the follow; its pack runs differently.
    if (rate == 60) {
        EXPECT_TRUE(alongside) << "a rival rode beside the rider on screen";
        EXPECT_TRUE(boost) << "the seeded race took a speed-up";
    }
    EXPECT_EQ(lensFaults, 0);
}

// The game's own shape, a 9:20 phone, the tallest shape (9:21), and the game's
// shape on a slow phone (where a follow that closed a share of the gap per frame
// lost a steering rider).
INSTANTIATE_TEST_SUITE_P(PhoneShapes, RaceFraming,
                         ::testing::Values(Shape{1080, 1920}, Shape{540, 1200}, Shape{1080, 2520}, Shape{1080, 1920, 20}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "at" +
                                    std::to_string(info.param.rate);
                         });

} // namespace
