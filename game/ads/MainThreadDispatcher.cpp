/*
 * Hands work from foreign threads to the main thread. DispatchInMainThread() appends to a
 * process-wide queue under its mutex, and Drain(), called from Update(), takes the batch and runs
 * it unlocked. An action posted while a batch runs lands in the queue and waits for the next
 * drain. The component itself is reached through a handle that is kept for main-thread use.
 */
#include "game/ads/MainThreadDispatcher.h"

#include <exception>
#include <mutex>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Plume::Mob::Internal {

namespace {

// The posting side: the SDK's only lock, held just for an append or a swap.
struct WaitingQueue {
    std::mutex lock;
    std::vector<std::function<void()>> waiting;
};

WaitingQueue& Queue() {
    static WaitingQueue queue;
    return queue;
}

// Main thread only.
engine::Handle<MainThreadDispatcher>& TheInstance() {
    static engine::Handle<MainThreadDispatcher> instance;
    return instance;
}

} // namespace

void MainThreadDispatcher::Init() {
    if (TheInstance() || !engine::Runtime::Current()) return;
    engine::GameObject* object = engine::GameObject::Create(OBJECT_NAME);
    TheInstance() = object->AddComponent<MainThreadDispatcher>();
    object->MarkPersistent();
}

MainThreadDispatcher* MainThreadDispatcher::Instance() {
    if (!TheInstance()) Init();
    return TheInstance().Get();
}

void MainThreadDispatcher::DispatchInMainThread(std::function<void()> action) {
    // An empty function is dropped here, since calling it in Drain() would throw
    // std::bad_function_call.
    if (!action) return;
    WaitingQueue& queue = Queue();
    std::lock_guard guard(queue.lock);
    queue.waiting.push_back(std::move(action));
}

void MainThreadDispatcher::ResetForTests() {
    WaitingQueue& queue = Queue();
    std::lock_guard guard(queue.lock);
    queue.waiting.clear();
}

void MainThreadDispatcher::Update() { Drain(); }

void MainThreadDispatcher::Drain() {
    {
        WaitingQueue& queue = Queue();
        std::lock_guard guard(queue.lock);
        if (_toDo.empty()) {
            // The swap takes the batch without moving single elements and hands the cleared
            // vector's storage back for later posts.
            _toDo.swap(queue.waiting);
        } else {
            for (auto& action : queue.waiting) _toDo.push_back(std::move(action));
            queue.waiting.clear();
        }
    }
    const std::size_t count = _toDo.size();
    if (count == 0) return;
    for (std::size_t i = 0; i < count; ++i) {
        // The try sits inside the loop, so one throwing action neither stops those after it nor
        // skips the clear() below.
        try {
            _toDo[i]();
        } catch (const std::exception& e) {
            engine::Log::Error("Invoke action exception: ", e.what());
        } catch (...) {
            engine::Log::Error("Invoke action exception: unknown exception (not a std::exception)");
        }
    }
    _toDo.clear();
}

} // namespace Plume::Mob::Internal
