// Multicast event: listeners are called in subscription order. Raising walks a
// snapshot, so a listener removed (or added) during a raise takes effect at the
// next raise. Identity: a returned id, an (object, member function) pair, or a
// free function; Subscription leaves the event when it is destroyed.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = std::uint64_t;

namespace detail {

// What makes two listeners "the same one" for removal.
struct ListenerKey {
    const void* object = nullptr;
    std::array<unsigned char, 16> function{};
    bool hasFunction = false;

    bool operator==(const ListenerKey& o) const {
        return object == o.object && hasFunction == o.hasFunction && function == o.function;
    }

    template <class F> static ListenerKey Of(const void* object, F fn) {
        static_assert(sizeof(F) <= 16, "callable identity too large");
        ListenerKey key;
        key.object = object;
        key.hasFunction = true;
        std::memcpy(key.function.data(), &fn, sizeof(F));
        return key;
    }
};

struct EventStateBase {
    virtual ~EventStateBase() = default;
    virtual void RemoveById(ListenerId id) = 0;
};

} // namespace detail

// RAII membership of an event; movable, not copyable. Empty when default-made.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventStateBase> state, ListenerId id) : m_state(std::move(state)), m_id(id) {}
    Subscription(Subscription&& o) noexcept : m_state(std::move(o.m_state)), m_id(std::exchange(o.m_id, 0)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            m_state = std::move(o.m_state);
            m_id = std::exchange(o.m_id, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Leaves the event now (harmless when the event is already gone).
    void Reset() {
        if (auto state = m_state.lock()) state->RemoveById(m_id);
        m_state.reset();
        m_id = 0;
    }
    bool Active() const { return m_id != 0 && !m_state.expired(); }

private:
    std::weak_ptr<detail::EventStateBase> m_state;
    ListenerId m_id = 0;
};

template <class... Args> class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() : m_state(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    ListenerId Add(Callback fn) { return m_state->Insert(std::move(fn), {}); }

    template <class T> ListenerId Add(T* object, void (T::*method)(Args...)) {
        return m_state->Insert([object, method](Args... args) { (object->*method)(args...); },
                               detail::ListenerKey::Of(object, method));
    }

    ListenerId Add(void (*fn)(Args...)) { return m_state->Insert(fn, detail::ListenerKey::Of(nullptr, fn)); }

    // Each removal takes out the most recently added matching listener, one at a time.
    void Remove(ListenerId id) { m_state->RemoveById(id); }
    template <class T> void Remove(T* object, void (T::*method)(Args...)) {
        m_state->RemoveByKey(detail::ListenerKey::Of(object, method));
    }
    void Remove(void (*fn)(Args...)) { m_state->RemoveByKey(detail::ListenerKey::Of(nullptr, fn)); }

    [[nodiscard]] Subscription Subscribe(Callback fn) {
        ListenerId id = Add(std::move(fn));
        return Subscription(m_state, id);
    }
    template <class T> [[nodiscard]] Subscription Subscribe(T* object, void (T::*method)(Args...)) {
        ListenerId id = Add(object, method);
        return Subscription(m_state, id);
    }

    void Raise(Args... args) const {
        auto snapshot = m_state->listeners; // keeps this raise's list alive whatever listeners do
        if (!snapshot) return;
        for (const Entry& entry : *snapshot) entry.fn(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

    size_t Count() const { return m_state->listeners ? m_state->listeners->size() : 0; }
    bool Empty() const { return Count() == 0; }
    void Clear() { m_state->listeners.reset(); }

private:
    struct Entry {
        ListenerId id;
        detail::ListenerKey key;
        Callback fn;
    };
    using List = std::vector<Entry>;

    // Copy-on-write list: a raise in progress keeps the old list.
    struct State final : detail::EventStateBase {
        std::shared_ptr<const List> listeners;
        ListenerId nextId = 1;

        ListenerId Insert(Callback fn, detail::ListenerKey key) {
            auto next = listeners ? std::make_shared<List>(*listeners) : std::make_shared<List>();
            ListenerId id = nextId++;
            next->push_back({id, key, std::move(fn)});
            listeners = std::move(next);
            return id;
        }
        template <class Pred> void RemoveLast(Pred pred) {
            if (!listeners) return;
            for (size_t i = listeners->size(); i-- > 0;) {
                if (!pred((*listeners)[i])) continue;
                auto next = std::make_shared<List>(*listeners);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                listeners = next->empty() ? nullptr : std::shared_ptr<const List>(std::move(next));
                return;
            }
        }
        void RemoveById(ListenerId id) override {
            RemoveLast([id](const Entry& e) { return e.id == id; });
        }
        void RemoveByKey(const detail::ListenerKey& key) {
            RemoveLast([&key](const Entry& e) { return e.key.hasFunction && e.key == key; });
        }
    };

    std::shared_ptr<State> m_state;
};

} // namespace engine
