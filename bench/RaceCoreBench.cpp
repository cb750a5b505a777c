// Race core costs: one standings update of six riders, as GameCentral::Tick runs
// it every Playing frame (positions read, standings and their inverse rebuilt).
#include <benchmark/benchmark.h>

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/race/GameCentral.h"
#include "game/riders/Player.h"

namespace {

using namespace engine;
using game::GameCentral;

void BM_StandingsUpdateSixRiders(benchmark::State& state) {
    Runtime rt;
    GameCentral::Reset();
    const float z[] = {20, 30, 30, 5, 40, 10};
    std::array<Transform*, 6> nodes{};
    for (int i = 0; i < 6; ++i) {
        GameObject* o = GameObject::Create("Rider");
        o->GetTransform().SetPosition({0, 0, z[i]});
        auto* rider = o->AddComponent<game::Player>();
        rider->PlayerIndex = i;
        GameCentral::SetPlayer(rider, i);
        nodes[static_cast<size_t>(i)] = &o->GetTransform();
    }
    GameCentral::ChangeGameState(game::GameState::Playing);
    float t = 0;
    for (auto _ : state) {
        // Riders move between updates, as they do in a race.
        t += 0.25f;
        nodes[static_cast<size_t>(static_cast<int>(t) % 6)]->SetPosition({0, 0, t});
        GameCentral::Tick();
        benchmark::DoNotOptimize(GameCentral::Rank.data());
    }
    rt.DestroyAll();
    GameCentral::Reset();
}
BENCHMARK(BM_StandingsUpdateSixRiders);

void BM_StandingsOfSixDistances(benchmark::State& state) {
    std::array<float, 6> d{20, 30, 30, 5, 40, 10};
    for (auto _ : state) {
        d[0] += 0.01f;
        auto rank = GameCentral::Standings(d);
        benchmark::DoNotOptimize(GameCentral::Inverse(rank).data());
    }
}
BENCHMARK(BM_StandingsOfSixDistances);

} // namespace
