// The engine's heart: owns the scenes' objects, runs the frame, loads scenes,
// keeps the clocks and the modules (physics, rendering, input) hooked into the frame.
// One Runtime is current at a time; GameObject::Create and the static facades use it.
#pragma once

#include <cstdint>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

// A module hooked into the frame. Calls arrive in frame order.
class System {
public:
    virtual ~System() = default;
    virtual void BeginFrame() {}             // input
    virtual void FixedStep(float dt) {}      // after the components' FixedUpdate
    virtual void Render() {}                 // after the late updates
    virtual void OnObjectDestroyed(GameObject& object) {}
    // Between scenes: the last one's objects are gone, the next one's not yet made.
    virtual void OnSceneUnloaded() {}
    virtual void OnSceneLoaded(int buildIndex) {}
};

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime made last and not yet destroyed; null when there is none.
    static Runtime* Current();

    // Scenes by build index. Loading destroys every non-persistent object and
    // builds the new scene; asked for inside a frame, it happens at the frame's end.
    void RegisterScene(int buildIndex, std::string name, std::function<void()> build);
    bool HasScene(int buildIndex) const;
    void LoadScene(int buildIndex);
    int ActiveSceneIndex() const { return m_activeScene; }
    std::string ActiveSceneName() const;
    // Run once each, after the first scene has loaded.
    void AddStartHook(std::function<void()> hook);

    void AddSystem(std::shared_ptr<System> system);
    // Changes whenever the systems do, and differs between any two runtimes ever
    // made: a lookup kept under (runtime, version) cannot outlive what it found.
    std::uint64_t SystemsVersion() const { return m_systemsVersion; }
    template <class T> T* GetSystem() const {
        for (const auto& s : m_systems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // One whole frame with `unscaledDelta` seconds of wall time.
    void Frame(float unscaledDelta);
    bool InFrame() const { return m_inFrame; }

    // Set when nothing this runtime runs is ever drawn or shown (a headless run):
    // work whose only outcome is a picture may then be left out. Never set for
    // simulation: a run must play the same whether anyone looks or not.
    void SetUnseen(bool unseen) { m_unseen = unseen; }
    bool Unseen() const { return m_unseen; }
    // The current runtime's Unseen(); false without a runtime.
    static bool NothingLooks();
    bool InEndOfFramePhase() const { return m_inEndPhase; }

    TimeState& Clock() { return m_time; }
    const TimeState& Clock() const { return m_time; }

    // Every object of the loaded scenes, persistent ones included, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return m_objects; }
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : m_components)
            if (c && !c->DestroyRequested() && (includeInactive || c->GetGameObject().ActiveInHierarchy()))
                if (auto* t = detail::ComponentAs<T>(c, c->m_classId)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : m_components)
            if (c && !c->DestroyRequested() && (includeInactive || c->GetGameObject().ActiveInHierarchy()))
                if (auto* t = detail::ComponentAs<T>(c, c->m_classId)) out.push_back(t);
        return out;
    }

    // Awake/OnEnable of components added while a batch is open wait until the
    // outermost batch closes, so a builder can set fields first (prefabs, scenes).
    class AwakeBatch {
    public:
        AwakeBatch();
        ~AwakeBatch();
        AwakeBatch(const AwakeBatch&) = delete;
        AwakeBatch& operator=(const AwakeBatch&) = delete;
    };

    // Destroys every object now, persistent ones too (shutdown, tests).
    void DestroyAll();

private:
    bool m_unseen = false;
    std::uint64_t m_systemsVersion = 0;
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend void Destroy(Object*, float);
    struct SceneEntry {
        int buildIndex;
        std::string name;
        std::function<void()> build;
    };
    struct DelayedDestroy {
        Handle<Object> target;
        double dueTime;
    };

    GameObject* NewObject(const std::string& name);
    void RegisterComponent(Component* component);
    void RequestDestroy(Object* object);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void FlushDestroyed();
    void ApplySceneLoad(int buildIndex);

    // Lifecycle calls, each guarded so it fires at most when it should.
    void CallAwakeAndEnable(Component& c);
    void CallEnable(Component& c);
    void CallDisable(Component& c);
    void ObjectActivated(GameObject& object);
    void ObjectDeactivated(GameObject& object);

    enum class Phase { Resume, EndOfFrame };
    void RunSequences(Phase phase);
    bool Ready(const detail::SequenceState& state, Phase phase) const;
    void ResumeState(Component& owner, detail::SequenceState& state);
    void RunStarts();
    template <class Fn> void ForEachCallable(std::vector<Component*>& list, Fn&& fn);
    // Called by Component when it gains a sequence or a delayed call.
    void NoteWork(Component& c);
    static std::uint8_t OwnHooks(Component& c);
    static std::uint8_t HooksOf(Component& c);

    TimeState m_time;
    double m_fixedAccumulator = 0;
    bool m_inFrame = false;
    bool m_inEndPhase = false;
    std::uint64_t m_nextInstanceId = 1;
    std::uint64_t m_nextSequenceId = 1;

    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<Component*> m_components; // creation order; the dead leave at the end of the frame
    // The same order, holding only what each pass can call: the components whose
    // class has its own FixedUpdate, Update or LateUpdate (one list each), those not
    // started yet, and those with sequences or delayed calls. The frame's passes go
    // over these rather than over every component.
    std::vector<Component*> m_fixedUpdaters, m_updaters, m_lateUpdaters;
    std::vector<Component*> m_unstarted;
    // Set by whatever can make an unstarted component startable (added, awoken,
    // enabled, its object activated): until then a pass over m_unstarted starts nothing.
    bool m_startsDue = false;
    std::vector<Component*> m_working;
    std::vector<GameObject*> m_pendingDestroyObjects;
    std::vector<Component*> m_pendingDestroyComponents;
    std::vector<DelayedDestroy> m_delayedDestroys;
    int m_awakeBatchDepth = 0;
    std::vector<Handle<Component>> m_pendingAwake;

    std::vector<SceneEntry> m_scenes;
    int m_activeScene = -1;
    int m_pendingScene = -1;
    bool m_firstSceneLoaded = false;
    std::vector<std::function<void()>> m_startHooks;

    std::vector<std::shared_ptr<System>> m_systems;
    Runtime* m_previous = nullptr;
};

template <class T> T* FindObjectOfType(bool includeInactive = false) {
    Runtime* rt = Runtime::Current();
    return rt ? rt->FindObjectOfType<T>(includeInactive) : nullptr;
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    Runtime* rt = Runtime::Current();
    return rt ? rt->FindObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}

} // namespace engine
