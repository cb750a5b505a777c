// Costs of the synthesis screen over a 500-item inventory, headless (no draw
// lists): opening it (template, grid of the rows in view, first frame), a frame
// of steady scrolling that makes each row's cells as it comes into view, and,
// for comparison, making one cell per item up front.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/App.h"
#include "engine/platform/FakeAppServices.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTemplates.h"
#include "game/content/dialogs/DialogPictures.h"
#include "game/content/equipment/EquipPictures.h"
#include "game/equipment/EquipFixedProperty.h"
#include "game/equipment/EquipmentUiTypes.h"
#include "game/equipment/ReadWriteEquipsData.h"
#include "game/equipment/UIEquipsSynthesis.h"
#include "game/race/UICanvas.h"
#include "game/screens/DialogAlert.h"
#include "game/screens/ScreenTypes.h"
#include "game/toolkit/BScroll.h"
#include "game/toolkit/ToolkitUiTypes.h"

namespace {

using namespace engine;
using game::UIEquipsSynthesis;

// Counts CPU time of the calling thread only, so waits and time given to other processes do not
// show up as a slow frame. Seconds and nanoseconds are joined into milliseconds: 2 s and 500000000
// ns give 2500. Only the difference between two calls has a meaning.
double ThreadCpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A headless menu: runtime, main canvas at the 1080 x 1920 reference, the game's
// templates and pictures, and an inventory of `items` mixed items in a fresh folder.
class SynthesisBenchScene {
public:
    // Sets up global state in order: the empty folder, the app services that point to it, the
    // systems, the registered types, pictures and templates, the canvas, and last the inventory.
    // Initialize comes after the file is written, so that it finds the items. A screen may be
    // opened only once all of this is done.
    explicit SynthesisBenchScene(int items) {
        m_folder = std::filesystem::temp_directory_path() / ("motodrum-synthesis-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        auto app = std::make_unique<FakeAppServices>();
        app->dataPath = m_folder;
        app->screenWidth = 1080;
        app->screenHeight = 1920;
        App::Install(std::move(app));
        App::SetScreenSize(1080, 1920);
        Prefs::Install(nullptr);
        rt.AddSystem(std::make_shared<InputSystem>());
        rt.AddSystem(std::make_shared<UiSystem>());
        rt.AddSystem(std::make_shared<AudioSystem>(AudioSettings{.forceNull = true}));
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        game::RegisterScreenTypes();
        game::RegisterToolkitUiTypes();
        game::RegisterEquipmentUiTypes();
        game::RegisterDialogPictures();
        game::RegisterEquipPictures();
        UiTemplates::RegisterAll();
        GameObject* canvasObject = GameObject::Create("UICanvas");
        auto* canvas = canvasObject->AddComponent<Canvas>();
        auto* scaler = canvasObject->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1080, 1920};
        // The screen and the reference are both 1080 x 1920, so width and height each give a ratio
        // of 1 and a canvas unit equals a pixel, whichever side is matched.
        scaler->matchWidthOrHeight = 1;
        canvasObject->AddComponent<GraphicRaycaster>();
        canvasObject->AddComponent<game::UICanvas>();
        canvas->Refresh();

        // The inventory is written as one file and loaded once. Adding the items through the store
        // would rewrite the whole file for each of the 500.
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (int i = 0; i < items; ++i) {
            // Every third item is a body and the others are wheels. Item 31, for example, has 31 %
            // 3 = 1, so it becomes wheel 31 % 18 = 13 at level 31 % 30 = 1.
            game::Equip e = i % 3 == 0 ? game::EquipFixedProperty::MotorcycleBody(i % 3)
                                       : game::EquipFixedProperty::MotorcycleWheel(i % 18);
            // The index replaces the ID the item was made with, which keeps the IDs unique
            // although many items share a design.
            e.ID = i;
            e.Level = i % 30;
            array.push_back(e.ToJson());
        }
        (void)Files::WriteAtomic(m_folder / "equipData.json", DumpJson(nlohmann::ordered_json{{"gameData", array}}));
        game::ReadWriteEquipsData::Initialize();
    }
    // The objects go first, while the inventory and app services they may use still exist. Equips
    // and FilePath are static, so they are cleared to keep the next scene from seeing this one's
    // items or a path in the deleted folder.
    ~SynthesisBenchScene() {
        rt.DestroyAll();
        game::ReadWriteEquipsData::Equips.clear();
        game::ReadWriteEquipsData::FilePath.clear();
        App::Install(nullptr);
        std::filesystem::remove_all(m_folder);
    }

    // Makes the screen but runs no frame. Callers run one themselves, which lets them choose
    // whether it is timed.
    GameObject* Open() { return game::DialogAlert::GetCustomUI(UIEquipsSynthesis::kTemplate); }
    // The frame after Destroy takes up any work the engine puts off until then, so that the next
    // opening does not pay for it. The pointer must not be used afterwards.
    void Close(GameObject* screen) {
        Destroy(screen);
        rt.Frame(kFrame);
    }

    static constexpr float kFrame = 1.0f / 60;
    // As a member, the runtime exists before the constructor's body starts creating objects. It is
    // public because the benchmarks step the frames themselves.
    Runtime rt;

private:
    std::filesystem::path m_folder;
};

// The scene is built once, and each iteration times one opening with its first frame. Closing is
// paused out, so every opening starts without the previous screen.
void BM_SynthesisOpen500(benchmark::State& state) {
    SynthesisBenchScene scene(500);
    for (auto _ : state) {
        GameObject* screen = scene.Open();
        scene.rt.Frame(SynthesisBenchScene::kFrame);
        state.PauseTiming();
        scene.Close(screen);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SynthesisOpen500)->Unit(benchmark::kMillisecond);

// One frame of a steady fling (60 units a frame) down the whole grid; the
// worst frame seen is reported beside the mean.
void BM_SynthesisScrollFrame500(benchmark::State& state) {
    SynthesisBenchScene scene(500);
    GameObject* screen = scene.Open();
    scene.rt.Frame(SynthesisBenchScene::kFrame);
    double worst = 0;
    for (auto _ : state) {
        // Looked up again in each iteration because the branch below may have replaced the screen,
        // which would leave pointers kept from an earlier pass dangling.
        auto* synthesis = screen->GetComponent<UIEquipsSynthesis>();
        auto* scroll = synthesis->RectTransformContent->GetGameObject().GetComponent<game::BScroll>();
        // At the end of the grid the screen is closed and opened again at the top with the timer
        // paused. This iteration then scrolls nothing and leaves the worst time as it was, so the
        // cost of reopening never shows up as a slow frame.
        if (scroll->GetTransform().LocalPosition().y >= scroll->endLimit) {
            state.PauseTiming();
            scene.Close(screen);
            screen = scene.Open();
            scene.rt.Frame(SynthesisBenchScene::kFrame);
            state.ResumeTiming();
            continue;
        }
        const double start = ThreadCpuMs();
        // Moves 60 units on from the current position, which at 60 frames a second is 3600 units a
        // second. The frame that follows is measured together with the move, so cells made in
        // either one are counted.
        scroll->LocateToPoxY(scroll->GetTransform().LocalPosition().y + 60);
        scene.rt.Frame(SynthesisBenchScene::kFrame);
        worst = std::max(worst, ThreadCpuMs() - start);
    }
    // A maximum over all the scroll steps of the run, in thread CPU time. A single row that is
    // slow to fill shows here even when the mean hides it.
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_SynthesisScrollFrame500)->Unit(benchmark::kMillisecond);

// What a grid that made every cell when it opened would cost on top of the opening.
void BM_SynthesisEveryCellUpFront500(benchmark::State& state) {
    // The screen is opened once, before timing, so the result is the extra cost alone and has to
    // be added to that of BM_SynthesisOpen500. The copy of the items is also taken outside the
    // loop.
    SynthesisBenchScene scene(500);
    GameObject* screen = scene.Open();
    scene.rt.Frame(SynthesisBenchScene::kFrame);
    auto* synthesis = screen->GetComponent<UIEquipsSynthesis>();
    const auto items = game::ReadWriteEquipsData::GetEquipsDataCopy();
    for (auto _ : state) {
        std::vector<GameObject*> cells;
        for (const auto& item : items) cells.push_back(synthesis->CreatUIEquipInSynthesis(item));
        // Timed on purpose: the first frame with 500 new cells is part of what making them up
        // front would cost.
        scene.rt.Frame(SynthesisBenchScene::kFrame);
        state.PauseTiming();
        // The vector holds plain pointers, so the cells have to be destroyed one by one. Without
        // this and the untimed frame after it, cells would pile up and each iteration would run
        // slower than the last.
        for (GameObject* cell : cells) Destroy(cell);
        scene.rt.Frame(SynthesisBenchScene::kFrame);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SynthesisEveryCellUpFront500)->Unit(benchmark::kMillisecond);

} // namespace
