// Costs of the equipment store and content: an item write against a full
// inventory (every write rewrites and syncs the whole file, then reloads it),
// a sort of that inventory, and painting every equipment picture at start-up.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/platform/App.h"
#include "engine/platform/FakeAppServices.h"
#include "engine/platform/Prefs.h"
#include "game/content/equipment/EquipPictures.h"
#include "game/content/equipment/MotorbikeBodyDesign.h"
#include "game/content/equipment/MotorbikeWheelDesign.h"
#include "game/equipment/EquipFixedProperty.h"
#include "game/equipment/ReadWriteEquipsData.h"

namespace {

using game::EquipFixedProperty;
using game::ReadWriteEquipsData;

// An inventory of `items` wheels in a fresh data folder, loaded.
class BenchInventory {
public:
    // The order matters: the folder is emptied and the app services that point to it are installed
    // before Initialize, so that the store starts from this folder and not from an earlier run's
    // data.
    explicit BenchInventory(int items) {
        m_folder = std::filesystem::temp_directory_path() / ("motodrum-equip-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        auto app = std::make_unique<engine::FakeAppServices>();
        app->dataPath = m_folder;
        engine::App::Install(std::move(app));
        engine::Prefs::Install(nullptr);
        ReadWriteEquipsData::Initialize();
        // Tops the list up to the wanted size, counting whatever Initialize already put there. The
        // argument stays the same throughout, so with 100 items each added wheel is index 100 % 18
        // = 10. The loop ends only because each add makes Equips longer.
        while (static_cast<int>(ReadWriteEquipsData::Equips.size()) < items)
            ReadWriteEquipsData::AddeEquipDataWhithUpdat(EquipFixedProperty::MotorcycleWheel(items % 18));
    }
    // Equips is static and outlives this object, so it is emptied here for the next inventory. The
    // folder goes last, after the services that name it.
    ~BenchInventory() {
        ReadWriteEquipsData::Equips.clear();
        engine::App::Install(nullptr);
        std::filesystem::remove_all(m_folder);
    }

private:
    std::filesystem::path m_folder;
};

void BM_UpdateOneItem(benchmark::State& state) {
    BenchInventory inventory(static_cast<int>(state.range(0)));
    // The result is dereferenced at once, so an item with ID 3 has to exist in even the smallest
    // inventory used here.
    game::Equip item = *ReadWriteEquipsData::GetEquipDataCopyByID(3);
    for (auto _ : state) {
        // Levels run from 0 to 29 and then start again at 0, so each write carries a different
        // level from the one before.
        item.Level = (item.Level + 1) % 30;
        ReadWriteEquipsData::UpdateEquipDataWhithUpdat(item);
    }
}
BENCHMARK(BM_UpdateOneItem)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SortEquips(benchmark::State& state) {
    BenchInventory inventory(static_cast<int>(state.range(0)));
    // Nothing shuffles the items between iterations, so each sort after the first starts from the
    // order the last one left.
    for (auto _ : state) ReadWriteEquipsData::SortEquips();
}
BENCHMARK(BM_SortEquips)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// Calls the painters directly, so no picture cache takes part. One iteration covers all bodies,
// all wheels and one background for each quality, and the time reported is for the whole set.
void BM_PaintEveryEquipmentPicture(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < EquipFixedProperty::MotorcycleBodyCount; ++i)
            benchmark::DoNotOptimize(game::PaintBodyIcon(game::BodyDesign(i)));
        for (int i = 0; i < EquipFixedProperty::MotorcycleWheelCount; ++i)
            benchmark::DoNotOptimize(game::PaintWheelIcon(game::WheelDesign(i)));
        for (game::EquipLevelType q : game::kEquipLevelTypes) benchmark::DoNotOptimize(game::PaintQualityBackground(q));
    }
}
BENCHMARK(BM_PaintEveryEquipmentPicture)->Unit(benchmark::kMillisecond);

} // namespace
