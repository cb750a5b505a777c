/*
 * Owns the scene's objects and drives them through their lives. Registration sorts components into
 * lists by the hooks their class defines, and Frame walks those lists in a fixed order, running
 * starts, updates, sequences and delayed calls. Destruction has two stages: a request marks things
 * absent at once, and FlushDestroyed later runs the callbacks and frees the memory. Scene loads
 * asked for during a frame wait for its end. Because user callbacks can add, disable or destroy
 * things at nearly any point, loops re-read sizes and flags, and queues are moved out before being
 * processed.
 */
#include "engine/core/Runtime.h"

#include <atomic>
#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Each Runtime saves the previous value and restores it on destruction, so nested runtimes must be
// destroyed in reverse order of creation.
Runtime* g_current = nullptr;
// Bounds destruction that keeps causing more destruction from OnDestroy. Requests left after the
// last round stay queued for the next flush.
constexpr int kMaxDestroyRounds = 16;

// kHooksKnown keeps a cached result nonzero: a class with no hooks stores 8, while 0 in the cache
// means not yet worked out.
enum HookBits : std::uint8_t { kHasFixedUpdate = 1, kHasUpdate = 2, kHasLateUpdate = 4, kHooksKnown = 8 };
} // namespace

// Which of FixedUpdate, Update and LateUpdate the component's class defines itself,
// worked out once per class. With GCC a bound member pointer gives the function a
// virtual call would reach; elsewhere every class counts as defining all three.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
std::uint8_t Runtime::OwnHooks(Component& c) {
    using Fn = void (*)(Component*);
    static Component plain;
    std::uint8_t bits = 0;
    // The plain Component supplies the base function's address; a different address means that the
    // class, or a parent of it, overrides the hook.
    if (Fn(c.*(&Component::FixedUpdate)) != Fn(plain.*(&Component::FixedUpdate))) bits |= kHasFixedUpdate;
    if (Fn(c.*(&Component::Update)) != Fn(plain.*(&Component::Update))) bits |= kHasUpdate;
    if (Fn(c.*(&Component::LateUpdate)) != Fn(plain.*(&Component::LateUpdate))) bits |= kHasLateUpdate;
    return bits;
}
#pragma GCC diagnostic pop
#else
std::uint8_t Runtime::OwnHooks(Component&) { return kHasFixedUpdate | kHasUpdate | kHasLateUpdate; }
#endif

std::uint8_t Runtime::HooksOf(Component& c) {
    static std::uint8_t known[detail::kMaxComponentClasses] = {};
    // Class ids beyond the table still work, but their hooks are worked out again at each
    // registration.
    const bool cacheable = c.m_classId < detail::kMaxComponentClasses;
    if (cacheable && known[c.m_classId]) return known[c.m_classId];
    const std::uint8_t bits = kHooksKnown | OwnHooks(c);
    if (cacheable) known[c.m_classId] = bits;
    return bits;
}

namespace {
std::atomic<std::uint64_t> g_lastSystemsVersion{0};
} // namespace

Runtime::Runtime() : m_previous(g_current) {
    // The counter is shared by all runtimes, so a version number taken from one never matches that
    // of another.
    m_systemsVersion = ++g_lastSystemsVersion;
    g_current = this;
}

Runtime::~Runtime() {
    // Objects go first because their destruction notifies the systems, and OnDestroy can still
    // reach this runtime through Current.
    DestroyAll();
    m_systems.clear();
    m_systemsVersion = ++g_lastSystemsVersion;
    g_current = m_previous;
}

Runtime* Runtime::Current() { return g_current; }

bool Runtime::NothingLooks() { return g_current && g_current->m_unseen; }

// ---- scenes ---------------------------------------------------------------

void Runtime::RegisterScene(int buildIndex, std::string name, std::function<void()> build) {
    for (auto& s : m_scenes)
        if (s.buildIndex == buildIndex) {
            s = {buildIndex, std::move(name), std::move(build)};
            return;
        }
    m_scenes.push_back({buildIndex, std::move(name), std::move(build)});
}

bool Runtime::HasScene(int buildIndex) const {
    return std::any_of(m_scenes.begin(), m_scenes.end(), [&](const SceneEntry& s) { return s.buildIndex == buildIndex; });
}

std::string Runtime::ActiveSceneName() const {
    for (const auto& s : m_scenes)
        if (s.buildIndex == m_activeScene) return s.name;
    return {};
}

void Runtime::AddStartHook(std::function<void()> hook) { m_startHooks.push_back(std::move(hook)); }

void Runtime::LoadScene(int buildIndex) {
    if (m_inFrame)
        m_pendingScene = buildIndex;
    else
        ApplySceneLoad(buildIndex);
}

void Runtime::ApplySceneLoad(int buildIndex) {
    auto it = std::find_if(m_scenes.begin(), m_scenes.end(), [&](const SceneEntry& s) { return s.buildIndex == buildIndex; });
    if (it == m_scenes.end()) {
        Log::Error("scene ", buildIndex, " is not registered");
        return;
    }
    // Only roots are requested, since a request covers the whole subtree. A persistent root
    // therefore keeps its children too.
    for (const auto& o : m_objects)
        if (!o->GetTransform().Parent() && !o->m_persistent) RequestDestroy(o.get());
    // The old scene is fully destroyed here, before the builder creates anything, so its OnDestroy
    // calls cannot meet new objects.
    FlushDestroyed();
    for (const auto& s : m_systems) s->OnSceneUnloaded();
    // Must be set before the build, because NewObject stamps each object with the active scene.
    m_activeScene = buildIndex;
    std::function<void()> build = it->build; // the builder may register scenes
    {
        // This inner scope closes the batch before the systems hear of the new scene, so unless an
        // outer batch is open, Awake and OnEnable have already run by then. Start waits for a
        // frame.
        AwakeBatch batch;
        if (build) build();
    }
    for (const auto& s : m_systems) s->OnSceneLoaded(buildIndex);
    if (!m_firstSceneLoaded) {
        m_firstSceneLoaded = true;
        auto hooks = std::move(m_startHooks);
        m_startHooks.clear();
        for (auto& hook : hooks) hook();
    }
}

void Runtime::AddSystem(std::shared_ptr<System> system) {
    if (!system) return;
    m_systems.push_back(std::move(system));
    m_systemsVersion = ++g_lastSystemsVersion;
}

// ---- objects and lifecycle -------------------------------------------------

GameObject* Runtime::NewObject(const std::string& name) {
    auto* object = new GameObject(name, m_activeScene);
    // Objects and components share one increasing counter, so comparing ids gives creation order;
    // the work list relies on this.
    object->m_instanceId = m_nextInstanceId++;
    m_objects.emplace_back(object);
    return object;
}

void Runtime::RegisterComponent(Component* component) {
    component->m_instanceId = m_nextInstanceId++;
    component->m_runtime = this;
    m_components.push_back(component);
    const std::uint8_t hooks = HooksOf(*component);
    if (hooks & kHasFixedUpdate) m_fixedUpdaters.push_back(component);
    if (hooks & kHasUpdate) m_updaters.push_back(component);
    if (hooks & kHasLateUpdate) m_lateUpdaters.push_back(component);
    m_unstarted.push_back(component);
    m_startsDue = true;
    if (component->HasPendingWork()) NoteWork(*component);
}

void Runtime::NoteWork(Component& c) {
    // The flag prevents duplicates without a search. With ids 3, 7 and 12 listed, adding 9 places
    // it between 7 and 12.
    if (c.m_inWorkList) return;
    c.m_inWorkList = true;
    // Kept in creation (instance id) order, as the pass over every component had them.
    auto at = std::upper_bound(m_working.begin(), m_working.end(), c.m_instanceId,
                               [](std::uint64_t id, const Component* other) { return id < other->m_instanceId; });
    m_working.insert(at, &c);
}

Runtime::AwakeBatch::AwakeBatch() {
    if (Runtime* rt = Runtime::Current()) ++rt->m_awakeBatchDepth;
}

Runtime::AwakeBatch::~AwakeBatch() {
    Runtime* rt = Runtime::Current();
    if (!rt || --rt->m_awakeBatchDepth > 0) return;
    // Moved out because an Awake may open a batch of its own, which fills and empties the same
    // member. The handles skip components freed before their turn.
    auto pending = std::move(rt->m_pendingAwake);
    rt->m_pendingAwake.clear();
    for (auto& handle : pending)
        if (Component* c = handle.Get())
            if (!c->DestroyRequested() && c->GetGameObject().ActiveInHierarchy()) rt->CallAwakeAndEnable(*c);
}

// Runs Awake at most once per component, then OnEnable if it is still allowed. The conditions are
// read after Awake, which may itself disable the component, destroy it or deactivate its object.
void Runtime::CallAwakeAndEnable(Component& c) {
    if (m_awakeBatchDepth > 0) {
        m_pendingAwake.emplace_back(&c);
        return;
    }
    if (!c.m_awoken) {
        c.m_awoken = true;
        if (c.m_runtime) c.m_runtime->m_startsDue = true;
        c.Awake();
    }
    if (c.m_enabled && !c.DestroyRequested() && c.GetGameObject().ActiveInHierarchy()) CallEnable(c);
}

void Runtime::CallEnable(Component& c) {
    // This flag pairs the callbacks: OnEnable cannot run twice without an OnDisable between, and
    // OnDisable is skipped when no OnEnable came before it.
    if (c.m_onEnableCalled || !c.m_awoken) return;
    c.m_onEnableCalled = true;
    c.OnEnable();
}

void Runtime::CallDisable(Component& c) {
    if (!c.m_onEnableCalled) return;
    c.m_onEnableCalled = false;
    c.OnDisable();
}

void Runtime::ObjectActivated(GameObject& object) {
    // Indexed with the size re-read, because Awake or OnEnable may add components and move the
    // vector's storage.
    for (size_t i = 0; i < object.m_components.size(); ++i) {
        Component& c = *object.m_components[i];
        if (c.m_runtime) c.m_runtime->m_startsDue = true;
        if (!c.DestroyRequested()) CallAwakeAndEnable(c);
    }
}

void Runtime::ObjectDeactivated(GameObject& object) {
    for (size_t i = 0; i < object.m_components.size(); ++i) {
        Component& c = *object.m_components[i];
        // Sequences end here for good: reactivating the object calls OnEnable again but does not
        // restart them.
        c.StopAllSequences();
        CallDisable(c);
    }
}

void Runtime::RequestDestroy(Object* object) {
    // Repeated requests are ignored. This also covers a child whose parent was requested first,
    // since the parent's walk has already marked it.
    if (object->m_destroyRequested) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        go->GetTransform().TouchReach();
        // The whole subtree counts as absent from now on.
        std::vector<GameObject*> stack{go};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            o->m_destroyRequested = true;
            for (auto& c : o->m_components) c->m_destroyRequested = true;
            for (Transform* child : o->GetTransform().Children()) stack.push_back(&child->GetGameObject());
        }
        m_pendingDestroyObjects.push_back(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        c->GetTransform().TouchReach();
        c->m_destroyRequested = true;
        m_pendingDestroyComponents.push_back(c);
    }
}

// OnDestroy is paired with Awake, so a component that never woke gets none. The life flag falls
// last, keeping handles valid during the callbacks; the memory is freed later by FlushDestroyed.
void Runtime::DestroyComponentNow(Component& c) {
    c.StopAllSequences();
    c.CancelInvoke();
    CallDisable(c);
    if (c.m_awoken) c.OnDestroy();
    c.m_life->alive = false;
}

void Runtime::DestroyNow(GameObject& root) {
    // Parent first, then children, depth-first.
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        const auto& children = o->GetTransform().Children();
        // Pushed in reverse so that the first child is popped first: for children A and B, A's
        // whole subtree comes before B.
        for (size_t i = children.size(); i-- > 0;) stack.push_back(&children[i]->GetGameObject());
    }
    // Works in passes over the whole tree: everything is disabled before the first OnDestroy, and
    // life flags fall only at the end, so callbacks can still reach the rest of the tree. Marking
    // is repeated because children may have been attached since the request.
    for (GameObject* o : order) {
        o->m_destroyRequested = true;
        for (size_t i = 0; i < o->m_components.size(); ++i) {
            Component& c = *o->m_components[i];
            c.m_destroyRequested = true;
            c.StopAllSequences();
            c.CancelInvoke();
            CallDisable(c);
        }
    }
    for (GameObject* o : order)
        for (size_t i = 0; i < o->m_components.size(); ++i)
            if (o->m_components[i]->m_awoken) o->m_components[i]->OnDestroy();
    for (GameObject* o : order)
        for (const auto& s : m_systems) s->OnObjectDestroyed(*o);
    // Unlinks the root from a surviving parent, which would otherwise keep a pointer to freed
    // memory.
    root.GetTransform().DetachFromParent();
    for (GameObject* o : order) {
        o->m_life->alive = false;
        for (auto& c : o->m_components) c->m_life->alive = false;
    }
}

void Runtime::FlushDestroyed() {
    for (auto& d : m_delayedDestroys)
        if (Object* o = d.target.Get(); o && m_time.time >= d.dueTime) {
            RequestDestroy(o);
            // A requested object still counts as alive to its handle, so the reset is what lets
            // the erase below drop this entry. Entries whose target died some other way are
            // dropped too.
            d.target.Reset();
        }
    std::erase_if(m_delayedDestroys, [](const DelayedDestroy& d) { return !d.target; });

    bool any = false;
    for (int round = 0; round < kMaxDestroyRounds; ++round) {
        if (m_pendingDestroyObjects.empty() && m_pendingDestroyComponents.empty()) break;
        any = true;
        // Moved out because OnDisable and OnDestroy may request more destruction; those requests
        // land in the emptied queue and are handled in the next round.
        auto components = std::move(m_pendingDestroyComponents);
        m_pendingDestroyComponents.clear();
        for (Component* c : components)
            if (c->m_life->alive) DestroyComponentNow(*c);
        auto objects = std::move(m_pendingDestroyObjects);
        m_pendingDestroyObjects.clear();
        for (GameObject* o : objects)
            if (o->m_life->alive) DestroyNow(*o);
    }
    if (!any) return;
    // Drop the dead from the update list while they are still allocated, then free
    // them: components first (their objects still exist), then objects.
    const auto dead = [](Component* c) { return !c->m_life->alive; };
    std::erase_if(m_components, dead);
    for (auto* list : {&m_fixedUpdaters, &m_updaters, &m_lateUpdaters, &m_unstarted, &m_working})
        std::erase_if(*list, dead);
    for (const auto& o : m_objects)
        std::erase_if(o->m_components, [](const std::unique_ptr<Component>& c) { return !c->m_life->alive; });
    std::erase_if(m_objects, [](const std::unique_ptr<GameObject>& o) { return !o->m_life->alive; });
}

void Runtime::DestroyAll() {
    // Repeats because an OnDestroy may create new objects. Unlike a scene load, this takes
    // persistent roots as well.
    for (int round = 0; round < kMaxDestroyRounds && !m_objects.empty(); ++round) {
        for (const auto& o : m_objects)
            if (!o->GetTransform().Parent()) RequestDestroy(o.get());
        FlushDestroyed();
    }
    m_delayedDestroys.clear();
}

// ---- the frame ----------------------------------------------------------------

template <class Fn> void Runtime::ForEachCallable(std::vector<Component*>& list, Fn&& fn) {
    // Components added during the loop wait for the next frame.
    size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        Component* c = list[i];
        // Checked immediately before each call, since an earlier component in the same pass may
        // have disabled or destroyed this one. Nothing is called before Start has run.
        if (c && c->m_started && c->m_enabled && !c->m_destroyRequested && c->m_gameObject->m_activeInHierarchy) fn(*c);
    }
}

void Runtime::RunStarts() {
    if (!m_startsDue) return;
    m_startsDue = false; // a Start below that makes another startable sets it again
    bool any = false;
    // The size is re-read so that components created by a Start can start in this same pass. Those
    // not yet eligible stay in the list for a later one.
    for (size_t i = 0; i < m_unstarted.size(); ++i) {
        Component* c = m_unstarted[i];
        if (c && !c->m_started && c->m_awoken && c->m_enabled && !c->m_destroyRequested &&
            c->m_gameObject->m_activeInHierarchy) {
            c->m_started = true;
            any = true;
            c->Start();
        }
    }
    if (any) std::erase_if(m_unstarted, [](const Component* c) { return c->m_started; });
}

bool Runtime::Ready(const detail::SequenceState& s, Phase phase) const {
    using detail::WaitKind;
    if (phase == Phase::EndOfFrame) return s.wait == WaitKind::EndOfFrame && m_time.frameCount >= s.endFrame;
    // Time, next-frame and condition waits need a frame after waitFrame: if that is 10, even a
    // wait of zero seconds resumes in frame 11 at the earliest. A finished job needs no such
    // delay.
    bool laterFrame = m_time.frameCount > s.waitFrame;
    switch (s.wait) {
    // The small tolerance absorbs rounding in the summed frame times, so 1.9999995 already
    // satisfies a wake time of 2.
    case WaitKind::Seconds: return laterFrame && m_time.time + 1e-6 >= s.wakeTime;
    case WaitKind::SecondsRealtime: return laterFrame && m_time.unscaledTime + 1e-6 >= s.wakeTime;
    case WaitKind::NextFrame: return laterFrame;
    case WaitKind::Job: return !s.job || s.job->IsDone();
    case WaitKind::Until: return laterFrame && (!s.until || s.until());
    default: return false;
    }
}

void Runtime::ResumeState(Component& owner, detail::SequenceState& s) {
    // Cleared before resuming, because the coroutine sets its next wait while it runs; clearing
    // afterwards would lose it.
    s.wait = detail::WaitKind::None;
    s.running = true;
    s.handle.resume();
    s.running = false;
    if (s.handle.done()) s.finished = true;
    // A sequence cancelled from within its own body is destroyed only here, once it has suspended,
    // since destroying a running coroutine is undefined.
    if (s.finished || s.cancelled) {
        s.handle.destroy();
        s.handle = {};
        s.job.reset();
        s.until = nullptr;
        owner.m_sequencesDirty = true;
    }
}

void Runtime::RunSequences(Phase phase) {
    // In creation order; a component that gains work during the pass is reached in
    // it when it comes after the one being run (its place is found by instance id,
    // since the list may grow anywhere).
    for (size_t i = 0; i < m_working.size();) {
        Component* c = m_working[i];
        const std::uint64_t id = c->m_instanceId;
        const auto next = [&] {
            // Example: the list holds ids 3, 7 and 12 and 7 is running at index 1. If 5 is
            // inserted, index 1 no longer holds 7, so the search returns index 3, where 12 now is;
            // 5 waits for a later pass.
            if (i < m_working.size() && m_working[i] == c) return i + 1;
            return static_cast<size_t>(
                std::upper_bound(m_working.begin(), m_working.end(), id,
                                 [](std::uint64_t v, const Component* other) { return v < other->m_instanceId; }) -
                m_working.begin());
        };
        // Once destruction is asked for, the component counts as absent: nothing of it resumes.
        if (c->m_destroyRequested || !c->HasPendingWork()) {
            i = next();
            continue;
        }
        for (size_t j = 0; j < c->m_sequences.size(); ++j) {
            detail::SequenceState* s = c->m_sequences[j].get();
            if (s->finished || s->cancelled || s->running || !Ready(*s, phase)) continue;
            ResumeState(*c, *s);
        }
        if (phase == Phase::Resume) {
            for (size_t k = 0; k < c->m_invokes.size(); ++k) {
                auto& e = c->m_invokes[k];
                if (e.cancelled || m_time.time + 1e-6 < e.dueTime) continue;
                std::function<void()> fn = e.fn; // the call may add invokes and move the list
                // Updated before the call, while the reference is still valid. Repeats advance
                // from the due time, not from now: due at 2.0 with a rate of 0.5 and run at 2.2,
                // the next is due at 2.5. An overdue repeat runs once per pass until it has caught
                // up.
                if (e.repeatRate > 0)
                    e.dueTime += e.repeatRate;
                else
                    e.cancelled = true;
                fn();
            }
        }
        c->SweepSequences();
        i = next();
    }
    // Idle components leave only after the pass, which keeps its indices steady, and clearing the
    // flag lets NoteWork list them again.
    std::erase_if(m_working, [](Component* c) {
        if (c->HasPendingWork()) return false;
        c->m_inWorkList = false;
        return true;
    });
}

// Frame order (each step sees what the steps before it did):
//   1. input (systems' BeginFrame)
//   2. fixed steps at the fixed rate: FixedUpdate, then physics with its trigger and contact reports
//   3. Start for components that have not started, then Update
//   4. sequences waiting on time, the next frame, a job or a condition; delayed calls
//   5. LateUpdate (cameras place themselves here)
//   6. rendering
//   7. sequences waiting for the end of the frame
//   8. deferred destruction, then a scene load asked for during the frame
void Runtime::Frame(float unscaledDelta) {
    m_inFrame = true;
    float wall = std::max(0.0f, unscaledDelta);
    m_time.unscaledDeltaTime = wall;
    // The cap applies before the scale: a wall time of 0.5 with a maximum of 0.1 and a scale of 2
    // gives 0.2. Unscaled time still advances by the full 0.5.
    m_time.deltaTime = std::min(wall, m_time.maximumDeltaTime) * m_time.timeScale;
    m_time.frameCount += 1;
    m_time.time += m_time.deltaTime;
    m_time.unscaledTime += wall;

    for (size_t i = 0; i < m_systems.size(); ++i) m_systems[i]->BeginFrame();

    // An early pass lets components that are already awake receive FixedUpdate in this frame; the
    // pass after the fixed steps picks up those that became startable during them.
    RunStarts();
    m_fixedAccumulator += m_time.deltaTime;
    const double step = m_time.fixedDeltaTime;
    // Leftover time carries over: with a step of 0.02, an accumulated 0.05 runs two steps and
    // keeps 0.01. The step must be positive, or this loop would not end.
    while (m_fixedAccumulator + 1e-9 >= step) {
        m_fixedAccumulator -= step;
        m_time.inFixedStep = true;
        m_time.fixedTime += step;
        ForEachCallable(m_fixedUpdaters, [](Component& c) { c.FixedUpdate(); });
        for (size_t i = 0; i < m_systems.size(); ++i) m_systems[i]->FixedStep(static_cast<float>(step));
        m_time.inFixedStep = false;
    }

    RunStarts();
    ForEachCallable(m_updaters, [](Component& c) { c.Update(); });
    RunSequences(Phase::Resume);
    ForEachCallable(m_lateUpdaters, [](Component& c) { c.LateUpdate(); });
    for (size_t i = 0; i < m_systems.size(); ++i) m_systems[i]->Render();

    m_inEndPhase = true;
    RunSequences(Phase::EndOfFrame);
    m_inEndPhase = false;

    FlushDestroyed();
    // Lowered before the pending load, so a LoadScene call made by the new scene's callbacks
    // applies at once. Of several requests within one frame, the last one wins.
    m_inFrame = false;
    if (m_pendingScene >= 0) {
        int scene = std::exchange(m_pendingScene, -1);
        ApplySceneLoad(scene);
    }
}

} // namespace engine
