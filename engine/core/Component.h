// Behaviour attached to a GameObject. The runtime calls the lifecycle hooks:
// Awake (once, when the object is first active), OnEnable, Start (once, before
// the first Update), Update, LateUpdate, FixedUpdate, OnDisable, OnDestroy.
// Only enabled components of objects active in the hierarchy are called.
#pragma once

#include <atomic>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <typeinfo>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {

class GameObject;
class Transform;

// What the physics layer reports to both objects of a trigger or a contact.
struct Contact {
    Handle<GameObject> other;
    std::string otherTag;
    Vector3 point{};
    Vector3 normal{};            // points from the other object towards this one
    Vector3 relativeVelocity{};  // this body's velocity minus the other's
};

class Component;

namespace detail {
// A small number for each concrete component class, handed out the first time
// one of its objects is attached (under a lock; attaching is rare next to lookups).
std::uint32_t ComponentClassId(const std::type_info& type);
inline constexpr std::uint32_t kMaxComponentClasses = 1024;
inline constexpr std::int32_t kNotA = INT32_MIN;

// GetComponent<T> without dynamic_cast on every call: for each concrete class,
// where its T part sits relative to its Component part (fixed for a class), or
// that it has none; worked out by one dynamic_cast the first time it is asked.
// Slots: 0 not yet asked, kNotA none, else the byte offset plus one (offsets are
// even, so a stored value is never 0).
template <class T> std::atomic<std::int32_t>* ComponentCastTable() {
    static std::atomic<std::int32_t> table[kMaxComponentClasses] = {};
    return table;
}
template <class T> T* ComponentAs(Component* c, std::uint32_t classId);
} // namespace detail

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& GetGameObject() const { return *m_gameObject; }
    Transform& GetTransform() const;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and the object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <class T> T* GetComponent() const;

    // Timed sequences. Starting one cancels every running sequence of the same
    // name on this component. Sequences stop when the object leaves the
    // hierarchy's active state and die with the component.
    SequenceId StartSequence(const std::string& name, Sequence sequence);
    void StopSequence(const std::string& name);
    void StopSequence(SequenceId id);
    void StopAllSequences();
    bool IsSequenceRunning(const std::string& name) const;

    // Delayed calls on the scaled clock; StopAllSequences leaves them alone.
    // repeatRate > 0 calls again every repeatRate seconds until cancelled.
    void Invoke(const std::string& name, std::function<void()> fn, float delaySeconds, float repeatRate = 0);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    // Physics reports, called after each fixed step for both objects.
    virtual void OnTriggerEnter(const Contact& other) {}
    virtual void OnTriggerStay(const Contact& other) {}
    virtual void OnTriggerExit(const Contact& other) {}
    virtual void OnCollisionEnter(const Contact& contact) {}
    virtual void OnCollisionStay(const Contact& contact) {}
    virtual void OnCollisionExit(const Contact& contact) {}

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Runtime;
    friend class GameObject;
    struct InvokeEntry {
        std::string name;
        std::function<void()> fn;
        double dueTime;
        float repeatRate;
        std::uint64_t setFrame;
        bool cancelled = false;
    };

    void CancelState(detail::SequenceState& state);
    void SweepSequences();
    bool HasPendingWork() const { return !m_sequences.empty() || !m_invokes.empty(); }

    GameObject* m_gameObject = nullptr;
    class Runtime* m_runtime = nullptr;   // the one it is registered with
    std::uint32_t m_classId = UINT32_MAX; // detail::ComponentClassId, set on attaching
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_onEnableCalled = false; // OnEnable ran without a matching OnDisable
    bool m_sequencesDirty = false;
    bool m_inWorkList = false;     // on the runtime's list of components with sequences or delayed calls
    std::vector<std::unique_ptr<detail::SequenceState>> m_sequences;
    std::vector<InvokeEntry> m_invokes;
};

template <class T> T* detail::ComponentAs(Component* c, std::uint32_t classId) {
    if (classId >= kMaxComponentClasses) return dynamic_cast<T*>(c);
    std::atomic<std::int32_t>& slot = ComponentCastTable<T>()[classId];
    const std::int32_t known = slot.load(std::memory_order_relaxed);
    if (known == kNotA) return nullptr;
    if (known != 0) return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + (known - 1));
    T* t = dynamic_cast<T*>(c);
    slot.store(t ? static_cast<std::int32_t>(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c)) + 1 : kNotA,
               std::memory_order_relaxed);
    return t;
}

} // namespace engine
