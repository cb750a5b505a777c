// Engine core costs: a frame over many components, resuming many waiting
// sequences, and raising an event to many listeners.
#include <benchmark/benchmark.h>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace {

using namespace engine;

// Both overrides do a single float operation, so that a frame's time goes mostly to the engine's
// own calls. The angle stays bounded: adding 1 and scaling by 0.999 settles near 999.
class Spinner : public Component {
public:
    float angle = 0;

protected:
    void Update() override { angle += 1.0f; }
    void LateUpdate() override { angle *= 0.999f; }
};

void BM_FrameWith2000ObjectsOf3Components(benchmark::State& state) {
    Runtime rt;
    for (int i = 0; i < 2000; ++i) {
        GameObject* o = GameObject::Create("o");
        for (int k = 0; k < 3; ++k) o->AddComponent<Spinner>();
    }
    rt.Frame(1.0f / 60); // first frame runs the Starts
    for (auto _ : state) rt.Frame(1.0f / 60);
    // 2000 objects times 3 components make 6000 items a frame. One item therefore stands for an
    // Update and a LateUpdate together.
    state.SetItemsProcessed(state.iterations() * 6000);
}
BENCHMARK(BM_FrameWith2000ObjectsOf3Components)->Unit(benchmark::kMicrosecond);

class Waiter : public Component {
public:
    long resumes = 0;
    // Never finishes: each pass suspends, then counts one resume, so the sequence is waiting again
    // before the next frame.
    Sequence Loop() {
        while (true) {
            co_await NextFrame();
            ++resumes;
        }
    }
};

void BM_Resume10000WaitingSequences(benchmark::State& state) {
    Runtime rt;
    std::vector<Waiter*> waiters;
    for (int i = 0; i < 100; ++i) waiters.push_back(GameObject::Create("w")->AddComponent<Waiter>());
    for (int i = 0; i < 10000; ++i) {
        // Spreads the sequences evenly, 100 to a component. For example, i = 205 goes to waiter 5
        // under the name "loop205", and the number keeps the names distinct.
        Waiter* w = waiters[static_cast<size_t>(i % 100)];
        w->StartSequence("loop" + std::to_string(i), w->Loop());
    }
    for (auto _ : state) rt.Frame(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Resume10000WaitingSequences)->Unit(benchmark::kMicrosecond);

void BM_RaiseEventWith100Listeners(benchmark::State& state) {
    Event<int> event;
    long sum = 0;
    // Declared last and so destroyed first, while the event and the sum that the listeners capture
    // by reference still exist.
    std::vector<Subscription> subs;
    for (int i = 0; i < 100; ++i) subs.push_back(event.Subscribe([&sum](int v) { sum += v; }));
    for (auto _ : state) {
        event.Raise(1);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_RaiseEventWith100Listeners);

} // namespace
