// Costs of the equipment screen with a large inventory (500 items): opening it
// (template, refresh, the first frame) and one scroll step of the pack, in a
// headless runtime with the game's canvas. For comparison, what making one
// cell object per pack entry would cost, which the screen avoids by making
// cells only for the rows around the view and refilling them as it scrolls.
// Budgets on a phone-class core: opening <= 50 ms, a scroll step well inside 16.7 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Haptics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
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
#include "game/audio/SoundEmitter.h"
#include "game/content/dialogs/DialogPictures.h"
#include "game/content/equipment/EquipPictures.h"
#include "game/content/progress/ProgressPictures.h"
#include "game/equipment/EquipData.h"
#include "game/equipment/EquipFixedProperty.h"
#include "game/equipment/EquipmentUiTypes.h"
#include "game/equipment/ReadWriteEquipsData.h"
#include "game/equipment/UIEquips.h"
#include "game/equipment/UIEquipsEntityInPack.h"
#include "game/progress/PlayerData.h"
#include "game/progress/ProgressUiTypes.h"
#include "game/race/UICanvas.h"
#include "game/screens/DialogAlert.h"
#include "game/screens/ScreenTypes.h"
#include "game/toolkit/ToolkitUiTypes.h"

namespace {

using namespace engine;
using game::ReadWriteEquipsData;
using game::UIEquips;

// A headless menu-like scene: the main canvas at 1080 x 1920 and an inventory of `items` items.
class EquipsBenchScene {
public:
    explicit EquipsBenchScene(int items) {
        m_folder = std::filesystem::temp_directory_path() / ("motodrum-equips-screen-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        auto app = std::make_unique<FakeAppServices>();
        app->dataPath = m_folder;
        app->screenWidth = 1080;
        app->screenHeight = 1920;
        App::Install(std::move(app));
        App::SetScreenSize(1080, 1920);
        Prefs::Install(nullptr);
        Haptics::Install(nullptr);
        game::SoundEmitter::Reset();
        game::PlayerData::ResetCache();
        UIEquips::packLineCount = -1;
        rt.AddSystem(input);
        rt.AddSystem(ui);
        rt.AddSystem(audio);
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        game::RegisterScreenTypes();
        game::RegisterDialogPictures();
        game::RegisterEquipPictures();
        game::RegisterProgressPictures();
        game::RegisterProgressUiTypes();
        game::RegisterEquipmentUiTypes();
        game::RegisterToolkitUiTypes();
        UiTemplates::RegisterAll();

        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (int i = 0; i < items; ++i) {
            game::Equip e = i % 4 == 1 ? game::EquipFixedProperty::MotorcycleBody(i % 3)
                                       : game::EquipFixedProperty::MotorcycleWheel(i % 18);
            e.ID = i;
            e.Level = i % 20;
            array.push_back(e.ToJson());
        }
        (void)Files::WriteAtomic((m_folder / "equipData.json").string(), DumpJson(nlohmann::ordered_json{{"gameData", array}}));
        ReadWriteEquipsData::Initialize();
        game::EquipData::SetEquip(0, 0);
        game::EquipData::SetEquip(1, 1);
        game::EquipData::SetEquip(2, 2);

        GameObject* o = GameObject::Create("UICanvas");
        auto* canvas = o->AddComponent<Canvas>();
        auto* scaler = o->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1080, 1920};
        scaler->matchWidthOrHeight = 1;
        o->AddComponent<GraphicRaycaster>();
        o->AddComponent<game::UICanvas>();
        canvas->Refresh();
        game::DialogAlert::Init();
        Frame();
    }
    ~EquipsBenchScene() {
        rt.DestroyAll();
        ReadWriteEquipsData::Equips.clear();
        ReadWriteEquipsData::FilePath.clear();
        Resources::Clear();
        Prefs::Install(nullptr);
        App::Install(nullptr);
        std::filesystem::remove_all(m_folder);
    }
    void Frame() { rt.Frame(1.0f / 60); }

    Runtime rt;
    std::shared_ptr<InputSystem> input = std::make_shared<InputSystem>();
    std::shared_ptr<UiSystem> ui = std::make_shared<UiSystem>();
    std::shared_ptr<AudioSystem> audio = std::make_shared<AudioSystem>(AudioSettings{.forceNull = true});

private:
    std::filesystem::path m_folder;
    LogCapture m_quiet; // the race canvas asks for land chunks this scene does not have
};

// Opening: the template built under the message layer, the refresh, and the frame that shows it.
void BM_EquipsOpenScreen(benchmark::State& state) {
    EquipsBenchScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        GameObject* screen = game::DialogAlert::GetCustomUI(UIEquips::kTemplate);
        scene.Frame();
        benchmark::DoNotOptimize(screen);
        state.PauseTiming();
        Destroy(screen);
        scene.Frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EquipsOpenScreen)->Arg(500)->Unit(benchmark::kMillisecond);

// One frame of scrolling: the content moves a third of a row, rows that come into view are refilled.
void BM_EquipsScrollStep(benchmark::State& state) {
    EquipsBenchScene scene(static_cast<int>(state.range(0)));
    GameObject* screen = game::DialogAlert::GetCustomUI(UIEquips::kTemplate);
    scene.Frame();
    UIEquips& equips = *screen->GetComponent<UIEquips>();
    const float range = static_cast<float>(equips.PackRows()) * UIEquips::kPackRowHeight - 1000;
    float offset = 0;
    for (auto _ : state) {
        offset += UIEquips::kPackRowHeight / 3;
        if (offset > range) offset = 0;
        equips.SetPackScroll(offset);
        scene.Frame();
    }
}
BENCHMARK(BM_EquipsScrollStep)->Arg(500)->Unit(benchmark::kMillisecond);

// What one cell object per entry would cost: 500 cell templates made and filled.
void BM_EquipsOneCellPerEntry(benchmark::State& state) {
    EquipsBenchScene scene(static_cast<int>(state.range(0)));
    GameObject* host = GameObject::Create("CellHost", &game::DialogAlert::RectMessage()->GetTransform());
    const auto items = ReadWriteEquipsData::GetEquipsDataCopy();
    for (auto _ : state) {
        for (const auto& item : items) {
            GameObject* cell = Resources::Instantiate(UIEquips::kCellTemplate, &host->GetTransform(), false);
            cell->GetComponent<game::UIEquipsEntityInPack>()->UpdateData(std::make_shared<game::Equip>(*item), 3);
        }
        scene.Frame();
        state.PauseTiming();
        for (Transform* child : std::vector<Transform*>(host->GetTransform().Children())) Destroy(&child->GetGameObject());
        scene.Frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EquipsOneCellPerEntry)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
