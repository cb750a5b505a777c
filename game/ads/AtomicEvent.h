// A multicast event whose subscriber list is replaced as a whole by
// compare-and-swap, so Add and Remove are safe from any thread. A raise walks the
// list it read once: changes made by a handler take effect at the next raise.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Plume::Mob::Internal::Ads {

namespace detail {
// One counter for all events, so an id never names two subscriptions.
inline std::atomic<std::uint64_t> s_nextSubscriptionId{1};
} // namespace detail

template <class... Args> class AtomicEvent {
public:
    using Handler = std::function<void(Args...)>;

    constexpr AtomicEvent() noexcept = default;
    AtomicEvent(const AtomicEvent&) = delete;
    AtomicEvent& operator=(const AtomicEvent&) = delete;

    // Returns the subscription's id for Remove; an empty handler is not added (id 0).
    std::uint64_t Add(Handler handler) {
        if (!handler) return 0;
        const std::uint64_t id = detail::s_nextSubscriptionId.fetch_add(1, std::memory_order_relaxed);
        auto entry = std::make_shared<const Entry>(Entry{id, std::move(handler)});
        std::shared_ptr<const List> current = m_list.load(std::memory_order_acquire);
        while (true) {
            auto next = std::make_shared<List>();
            if (current) {
                next->reserve(current->size() + 1);
                *next = *current;
            }
            next->push_back(entry);
            if (m_list.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)),
                                             std::memory_order_acq_rel, std::memory_order_acquire))
                return id;
        }
    }

    // Unknown ids (already removed, 0) are ignored.
    void Remove(std::uint64_t id) {
        std::shared_ptr<const List> current = m_list.load(std::memory_order_acquire);
        while (current) {
            auto next = std::make_shared<List>();
            next->reserve(current->size());
            for (const auto& entry : *current)
                if (entry->id != id) next->push_back(entry);
            if (next->size() == current->size()) return;
            if (m_list.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)),
                                             std::memory_order_acq_rel, std::memory_order_acquire))
                return;
        }
    }

    // Calls every handler of the list as it was when the raise began, in subscription order.
    void Raise(Args... args) const {
        std::shared_ptr<const List> list = m_list.load(std::memory_order_acquire);
        if (!list) return;
        for (const auto& entry : *list) entry->handler(args...);
    }

    std::size_t Count() const {
        std::shared_ptr<const List> list = m_list.load(std::memory_order_acquire);
        return list ? list->size() : 0;
    }

    // Drops every subscription (tests start from a clean hub).
    void Clear() { m_list.store(nullptr, std::memory_order_release); }

private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
    };
    // Entries are shared between list versions, so a copy never copies handlers.
    using List = std::vector<std::shared_ptr<const Entry>>;

    std::atomic<std::shared_ptr<const List>> m_list;
};

} // namespace Plume::Mob::Internal::Ads
