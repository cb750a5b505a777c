// Carries actions posted on any thread (the Android ad wrapper's callbacks) over
// to the main thread, where they run once per frame in posting order. Lives on
// the persistent object "PlumeMainThreadDispatcher".
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace Plume::Mob::Internal {

class MainThreadDispatcher final : public engine::Component {
public:
    static constexpr const char* OBJECT_NAME = "PlumeMainThreadDispatcher";

    // Main thread. Makes the dispatcher object unless a live one exists or no
    // engine runtime is running.
    static void Init();
    // Main thread. Init() when there is no live dispatcher; null without a runtime.
    static MainThreadDispatcher* Instance();
    // Any thread. Queues the action for the next drain. The queue belongs to the
    // process, not to the component, so a post never touches a scene object from
    // a foreign thread; actions posted before Init() wait for the first drain.
    static void DispatchInMainThread(std::function<void()> action);

    // Drops queued actions (tests start from an empty queue).
    static void ResetForTests();

protected:
    void Update() override;

private:
    // Moves the queue into _toDo under the lock, then runs it without the lock.
    void Drain();

    std::vector<std::function<void()>> _toDo;
};

} // namespace Plume::Mob::Internal
