// Start-up cost of the game's audio: rendering every clip on a first launch (an
// empty cache), reading them all back on later launches, and each clip's own
// render time, to see where a first launch spends it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/Resources.h"
#include "game/content/audio/AudioContent.h"

namespace {

// Only builds the path and creates nothing on disk. The tag keeps the cold and the warm benchmark
// apart, and the process id keeps two runs at the same time from deleting each other's clips.
std::filesystem::path BenchFolder(const std::string& tag) {
    return std::filesystem::temp_directory_path() / ("motodrum-audio-bench-" + tag + "-" + std::to_string(::getpid()));
}

void BM_RegisterAudioContentFromScratch(benchmark::State& state) {
    const std::filesystem::path folder = BenchFolder("cold");
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration has to start with no folder, or it would find the clips the one before it
        // left. The delete itself is not part of a first launch, so the timer is paused around it.
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
        game::AudioContentStats stats = game::RegisterAudioContent(folder);
        benchmark::DoNotOptimize(stats);
        if (stats.rendered != static_cast<int>(game::AudioClipCatalogue().size())) state.SkipWithError("not all rendered");
    }
    std::filesystem::remove_all(folder);
    engine::Resources::Clear();
}
BENCHMARK(BM_RegisterAudioContentFromScratch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RegisterAudioContentFromCache(benchmark::State& state) {
    const std::filesystem::path folder = BenchFolder("warm");
    std::filesystem::remove_all(folder);
    // This untimed call fills the folder, so that the timed ones below find every clip there. The
    // check on fromCache stops the benchmark if even one clip did not come from the cache.
    game::RegisterAudioContent(folder);
    for (auto _ : state) {
        game::AudioContentStats stats = game::RegisterAudioContent(folder);
        benchmark::DoNotOptimize(stats);
        if (stats.fromCache != static_cast<int>(game::AudioClipCatalogue().size())) state.SkipWithError("cache missed");
    }
    std::filesystem::remove_all(folder);
    engine::Resources::Clear();
}
BENCHMARK(BM_RegisterAudioContentFromCache)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderAudioClip(benchmark::State& state) {
    const std::string& name = game::AudioClipCatalogue()[static_cast<size_t>(state.range(0))].name;
    state.SetLabel(name);
    for (auto _ : state) benchmark::DoNotOptimize(game::RenderAudioClip(name));
}
// Both ends are included, so this makes fourteen benchmarks, one for each index from 0 to 13. The
// catalogue needs at least fourteen entries, and the range has to follow it when clips are added.
BENCHMARK(BM_RenderAudioClip)->DenseRange(0, 13)->Unit(benchmark::kMillisecond);

} // namespace
