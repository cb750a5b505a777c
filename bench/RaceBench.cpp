// Whole races headless: six riders, physics on, the track builder and props, no
// window and no sound device. The goal: a race of about 20 s of game time at
// 60 frames per second in at most 20 ms of CPU.
#include <benchmark/benchmark.h>

#include <ctime>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/Autopilot.h"
#include "game/autoplay/HeadlessRace.h"
#include "game/race/GameCentral.h"

namespace {

using game::GameCentral;
using game::GameState;

constexpr int kMaxRaceFrames = 60 * 90;

// Plays one race per iteration, from the start to the finish; the wind-down and
// the restart in place between races are not timed.
void RunRaces(benchmark::State& state, bool autopilot) {
    auto sink = engine::Log::SetSink([](engine::LogLevel, const std::string&) {});
    {
        // The autopilot starts each race by tapping the grid's start button: it needs the race screen.
        game::HeadlessRace race(7, autopilot);
        if (autopilot) {
            // As `--headless --autoplay` runs it: nothing is drawn, so no draw list and nothing only seen.
            race.Runtime().SetUnseen(true);
            if (auto* ui = race.Runtime().GetSystem<engine::UiSystem>()) ui->SetDrawListWanted(false);
            engine::GameObject* host = engine::GameObject::Create("Autopilot");
            host->MarkPersistent();
            auto* pilot = host->AddComponent<game::Autopilot>();
            pilot->races = -1;
            pilot->output = [](const std::string&) {};
        }
        race.RunSeconds(0.1f); // the first Preparation
        long frames = 0;
        double gameSeconds = 0, cpuSeconds = 0;
        for (auto _ : state) {
            state.PauseTiming(); // the grid: until the start is pressed
            if (!autopilot) GameCentral::StartSpeedGame();
            race.RunUntil([] { return GameCentral::CurrentGameState() == GameState::Playing; }, 600);
            state.ResumeTiming();
            const std::clock_t began = std::clock();
            for (int i = 0; i < kMaxRaceFrames && GameCentral::CurrentGameState() == GameState::Playing; ++i) {
                race.Frame();
                ++frames;
            }
            cpuSeconds += static_cast<double>(std::clock() - began) / CLOCKS_PER_SEC;
            state.PauseTiming(); // the wind-down and the restart in place
            gameSeconds = frames * static_cast<double>(game::HeadlessRace::FrameTime);
            race.RunSeconds(autopilot ? 3.2f : 2.5f);
            if (!autopilot) {
                GameCentral::Restart();
                race.Frame();
            }
            state.ResumeTiming();
        }
        state.counters["frames_per_race"] = benchmark::Counter(static_cast<double>(frames) / state.iterations());
        state.counters["race_frames_per_s"] =
            benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
        state.counters["game_s_per_race"] = benchmark::Counter(gameSeconds / state.iterations());
        // The goal's measure: CPU milliseconds for 20 s of game time.
        state.counters["cpu_ms_per_20s"] =
            benchmark::Counter(gameSeconds > 0 ? cpuSeconds * 1000 * 20 / gameSeconds : 0);
    }
    engine::Log::SetSink(sink);
}

void BM_WholeRace(benchmark::State& state) { RunRaces(state, false); }
void BM_WholeRaceWithAutopilot(benchmark::State& state) { RunRaces(state, true); }

BENCHMARK(BM_WholeRace)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_WholeRaceWithAutopilot)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
