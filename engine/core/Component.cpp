/*
 * Keeps a component's enabled state, its coroutine sequences and its delayed calls, and passes
 * work to the Runtime. StartSequence takes over a coroutine, records it and has the runtime resume
 * it at once; Invoke just records a due time. Cancelling marks an entry and leaves it in its list,
 * and SweepSequences erases it later, so the lists do not shrink under code that is still walking
 * them.
 */
#include "engine/core/Component.h"

#include <algorithm>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

// Ids count up from 0 in the order classes are first seen; a known class keeps its id because
// try_emplace does not overwrite. From kMaxComponentClasses on, ComponentAs falls back to
// dynamic_cast.
std::uint32_t detail::ComponentClassId(const std::type_info& type) {
    static std::mutex lock;
    static std::unordered_map<std::type_index, std::uint32_t> ids;
    std::lock_guard<std::mutex> hold(lock);
    return ids.try_emplace(std::type_index(type), static_cast<std::uint32_t>(ids.size())).first->second;
}

Component::~Component() {
    // CancelState clears the handles it destroys, so no coroutine frame is destroyed twice.
    for (auto& state : m_sequences)
        if (state->handle) state->handle.destroy();
}

Transform& Component::GetTransform() const { return m_gameObject->GetTransform(); }

bool Component::IsActiveAndEnabled() const { return m_enabled && m_gameObject && m_gameObject->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (enabled && m_runtime) m_runtime->m_startsDue = true;
    if (m_gameObject) m_gameObject->GetTransform().TouchReach();
    // m_awoken comes first, so the object is not touched before the component has awoken. In these
    // cases the flag changes without a CallEnable or CallDisable; otherwise those run with
    // Enabled() already giving the new value.
    if (!m_awoken || !m_gameObject->ActiveInHierarchy() || DestroyRequested()) return;
    Runtime* rt = Runtime::Current();
    if (enabled)
        rt->CallEnable(*this);
    else
        rt->CallDisable(*this);
}

SequenceId Component::StartSequence(const std::string& name, Sequence sequence) {
    Sequence::Handle handle = sequence.Release();
    if (!handle) return 0;
    Runtime* rt = Runtime::Current();
    if (!rt || DestroyRequested() || !m_gameObject->ActiveInHierarchy()) {
        Log::Warning("sequence '", name, "' not started: '", m_gameObject ? m_gameObject->Name() : "?",
                     "' is inactive or destroyed");
        // Release handed over ownership, so the frame must be destroyed here or it would leak.
        handle.destroy();
        return 0;
    }
    // Must come before the new state is added, or it would be cancelled along with its namesakes.
    StopSequence(name);
    auto state = std::make_unique<detail::SequenceState>();
    state->handle = handle;
    state->name = name;
    state->id = rt->m_nextSequenceId++;
    handle.promise().state = state.get();
    // The state lives on the heap, so this pointer holds even if the body starts more sequences
    // and the vector reallocates.
    detail::SequenceState* raw = state.get();
    m_sequences.push_back(std::move(state));
    if (m_runtime) m_runtime->NoteWork(*this);
    // Like any coroutine start, the body runs at once up to its first wait.
    rt->ResumeState(*this, *raw);
    // The body may already have run to its end, so an id does not mean the sequence is still
    // running.
    return raw->id;
}

void Component::CancelState(detail::SequenceState& state) {
    if (state.finished || state.cancelled) return;
    state.cancelled = true;
    m_sequencesDirty = true;
    // A running body is destroyed by its resumer once it suspends.
    if (!state.running && state.handle) {
        // Clearing the handle keeps the destructor from destroying the frame again.
        state.handle.destroy();
        state.handle = {};
    }
}

void Component::StopSequence(const std::string& name) {
    // Destroying a frame runs the destructors of its locals; an index stays usable if one of them
    // adds a sequence.
    for (size_t i = 0; i < m_sequences.size(); ++i)
        if (m_sequences[i]->name == name) CancelState(*m_sequences[i]);
}

void Component::StopSequence(SequenceId id) {
    for (size_t i = 0; i < m_sequences.size(); ++i)
        if (m_sequences[i]->id == id) CancelState(*m_sequences[i]);
}

void Component::StopAllSequences() {
    for (size_t i = 0; i < m_sequences.size(); ++i) CancelState(*m_sequences[i]);
}

bool Component::IsSequenceRunning(const std::string& name) const {
    return std::any_of(m_sequences.begin(), m_sequences.end(), [&](const auto& s) {
        return s->name == name && !s->finished && !s->cancelled;
    });
}

void Component::SweepSequences() {
    if (m_sequencesDirty) {
        // A cancelled state that is still running stays, since its resumer has yet to destroy the
        // frame.
        std::erase_if(m_sequences, [](const auto& s) { return (s->finished || s->cancelled) && !s->running; });
        m_sequencesDirty = false;
    }
    std::erase_if(m_invokes, [](const InvokeEntry& e) { return e.cancelled; });
}

void Component::Invoke(const std::string& name, std::function<void()> fn, float delaySeconds, float repeatRate) {
    Runtime* rt = Runtime::Current();
    if (!rt || !fn) return;
    // At time 10 a delay of 1.5 is due at 11.5; a negative delay counts as 0. Unlike sequences,
    // calls of the same name add up.
    m_invokes.push_back({name, std::move(fn), rt->Clock().time + std::max(0.0f, delaySeconds), repeatRate,
                         rt->Clock().frameCount});
    if (m_runtime) m_runtime->NoteWork(*this);
}

void Component::CancelInvoke(const std::string& name) {
    for (auto& e : m_invokes)
        if (e.name == name) e.cancelled = true;
}

void Component::CancelInvoke() {
    for (auto& e : m_invokes) e.cancelled = true;
}

bool Component::IsInvoking(const std::string& name) const {
    return std::any_of(m_invokes.begin(), m_invokes.end(),
                       [&](const InvokeEntry& e) { return e.name == name && !e.cancelled; });
}

} // namespace engine
