/*
 * Keeps callbacks in a shared list that is replaced, not edited, when a target is added or
 * removed. The call operator holds its own reference to the list, so a target added during a call
 * waits for the next one, and a target removed during it still gets its turn.
 */
#include "game/toolkit/TimerDelegate.h"

namespace game {

TimerDelegate::Id TimerDelegate::Insert(std::function<void()> fn, Key key) {
    auto next = m_entries ? std::make_shared<List>(*m_entries) : std::make_shared<List>();
    const Id id = m_nextId++;
    next->push_back({id, key, std::move(fn)});
    m_entries = std::move(next);
    return id;
}

TimerDelegate::Id TimerDelegate::Add(std::function<void()> fn) {
    if (!fn) return 0;
    return Insert(std::move(fn), {});
}

void TimerDelegate::Add(void (*fn)()) {
    if (fn) Insert(fn, Key::Of(nullptr, fn));
}

// Searching from the back makes a target added twice lose its newer entry first; without a match
// the list stays the same object.
template <class Pred> void TimerDelegate::RemoveLast(Pred pred) {
    if (!m_entries) return;
    for (std::size_t i = m_entries->size(); i-- > 0;) {
        if (!pred((*m_entries)[i])) continue;
        auto next = std::make_shared<List>(*m_entries);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        m_entries = next->empty() ? nullptr : std::shared_ptr<const List>(std::move(next));
        return;
    }
}

void TimerDelegate::Remove(Id id) {
    RemoveLast([id](const Entry& e) { return e.id == id; });
}

void TimerDelegate::Remove(void (*fn)()) { RemoveKey(Key::Of(nullptr, fn)); }

void TimerDelegate::RemoveKey(const Key& key) {
    // Plain callables carry an unset key, so only their id can remove them.
    RemoveLast([&key](const Entry& e) { return e.key.set && e.key == key; });
}

void TimerDelegate::operator()() const {
    auto snapshot = m_entries;
    if (!snapshot) return;
    for (const Entry& e : *snapshot) e.fn();
}

} // namespace game
