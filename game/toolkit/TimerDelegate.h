// A multicast per-frame callback list whose targets can be removed again by
// identity: a free function, an (object, member function) pair, or the id that
// adding a plain callable returned. Removal takes out the most recently added
// match. A call walks a snapshot, so targets may add or remove targets freely.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace game {

class TimerDelegate {
public:
    using Id = std::uint64_t;

    // A plain callable has no identity of its own: keep the id to remove it.
    Id Add(std::function<void()> fn);
    void Add(void (*fn)());
    // Targets that are engine objects are skipped once destroyed, so a forgotten
    // removal never calls into a dead component.
    template <class T> void Add(T* object, void (T::*method)()) {
        std::function<void()> call;
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            call = [target = engine::Handle<T>(object), method] {
                if (T* live = target.Get()) (live->*method)();
            };
        } else {
            call = [object, method] { (object->*method)(); };
        }
        Insert(std::move(call), Key::Of(object, method));
    }

    void Remove(Id id);
    void Remove(void (*fn)());
    template <class T> void Remove(T* object, void (T::*method)()) { RemoveKey(Key::Of(object, method)); }

    void operator()() const;
    std::size_t Count() const { return m_entries ? m_entries->size() : 0; }
    bool Empty() const { return Count() == 0; }
    void Clear() { m_entries.reset(); }

private:
    struct Key {
        const void* object = nullptr;
        std::array<unsigned char, 16> function{};
        bool set = false;
        bool operator==(const Key&) const = default;

        template <class F> static Key Of(const void* object, F fn) {
            static_assert(sizeof(F) <= 16, "callable identity too large");
            Key key;
            key.object = object;
            key.set = true;
            std::memcpy(key.function.data(), &fn, sizeof(F));
            return key;
        }
    };
    struct Entry {
        Id id;
        Key key;
        std::function<void()> fn;
    };
    using List = std::vector<Entry>;

    Id Insert(std::function<void()> fn, Key key);
    template <class Pred> void RemoveLast(Pred pred);
    void RemoveKey(const Key& key);

    // Copy-on-write, so a call in progress keeps the list it started with.
    std::shared_ptr<const List> m_entries;
    Id m_nextId = 1;
};

} // namespace game
