// Start-up cost of the pictures painted in code: one large dialog panel on the
// painter's fast paths and on its per-pixel reference path, every picture of the
// game painted from scratch (a first launch), and every picture read back from
// the picture cache (what a warm launch pays, and only for what a screen shows).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/render/Painter.h"
#include "game/content/dialogs/DialogPictures.h"
#include "game/content/equipment/EquipPictures.h"
#include "game/content/equipment/SynthesisPictures.h"
#include "game/content/hud/HudPictures.h"
#include "game/content/menu/MenuPictures.h"
#include "game/content/pictures/PictureBook.h"
#include "game/content/pictures/PictureCache.h"
#include "game/content/progress/ProgressPictures.h"
#include "game/content/race/RaceHintPictures.h"
#include "game/content/riders/RiderPictures.h"

namespace {

// Argument 0 times the fast paths and 1 the reference path, with the same three drawing calls, so
// the two results can be compared directly. A new image is made in each iteration, so its
// allocation is part of the time.
void BM_PaintLargePanel(benchmark::State& state) {
    const bool reference = state.range(0) != 0;
    for (auto _ : state) {
        engine::Image image(1020, 1720);
        engine::Painter p(image);
        p.SetReferencePath(reference);
        p.FillRoundedRect(40, 52, 940, 1640, 130, engine::Color(0, 0, 0.1f, 0.3f));
        // The gradient runs from y = 40 to y = 1680, which is 40 + 1640, so its two colours fall
        // exactly on the panel's top and bottom edges.
        p.FillRoundedRect(40, 40, 940, 1640, 130,
                          engine::Paint::Linear({0, 40}, engine::Color::Hex(0xFFF8EA), {0, 1680}, engine::Color::Hex(0xF3E2C4)));
        // The outline is 8 wide and its rectangle is set in by half of that: 40 + 4 = 44, 940 - 8
        // = 932, and the corner radius 130 - 4 = 126. Change these together with the panel's size.
        p.StrokeRoundedRect(44, 44, 932, 1632, 126, 8, engine::Color::White());
        benchmark::DoNotOptimize(image.Data());
    }
    state.SetLabel(reference ? "reference path" : "fast paths");
}
BENCHMARK(BM_PaintLargePanel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Has to run before PictureBook::Names is read, or the list would lack these pictures. Both
// benchmarks below call it, and the library may enter a benchmark function several times, so
// repeated registration in one process must keep working.
void RegisterEveryPicture() {
    game::RegisterDialogPictures();
    game::RegisterHudPictures();
    game::RegisterMenuPictures();
    game::RegisterProgressPictures();
    game::RegisterRaceHintPictures();
    game::RegisterRiderPictures();
    game::RegisterSynthesisPictures();
    game::RegisterEquipPictures();
}

void BM_PaintEveryPicture(benchmark::State& state) {
    RegisterEveryPicture();
    const auto names = game::PictureBook::Names();
    // One iteration paints the whole list, so the time grows with the number of pictures. The
    // counter below reports that number for working out a mean per picture.
    for (auto _ : state)
        for (const std::string& name : names) benchmark::DoNotOptimize(game::PictureBook::PaintFresh(name));
    state.counters["pictures"] = static_cast<double>(names.size());
}
BENCHMARK(BM_PaintEveryPicture)->Unit(benchmark::kMillisecond);

void BM_ReadEveryPictureFromCache(benchmark::State& state) {
    RegisterEveryPicture();
    const auto folder = std::filesystem::temp_directory_path() / ("motodrum-picture-bench-" + std::to_string(::getpid()));
    const game::PictureCache cache(folder, game::kPictureContentVersion);
    const auto names = game::PictureBook::Names();
    size_t bytes = 0;
    // Fills the cache before timing starts. Only a picture that was both painted and written adds
    // to the byte count, while the timed loop asks for every name regardless.
    for (const std::string& name : names)
        if (auto image = game::PictureBook::PaintFresh(name); image && cache.Write(name, *image)) bytes += image->ByteSize();
    for (auto _ : state)
        for (const std::string& name : names) benchmark::DoNotOptimize(cache.Read(name));
    // Adds up ByteSize of the painted images, not the size of the files on disk. Dividing by 1 <<
    // 20, or 1048576, gives MiB.
    state.counters["MiB"] = static_cast<double>(bytes) / (1 << 20);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadEveryPictureFromCache)->Unit(benchmark::kMillisecond);

} // namespace
