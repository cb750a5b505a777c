/*
 * Queues injected touch, mouse and key events and turns them into state that holds still for a
 * whole frame. The Inject methods append to m_queue; BeginFrame then ages the old state, replays
 * the deferred events and after them the queued ones, and puts whatever Apply refuses into
 * m_deferred. The touch, button and key getters read what the last BeginFrame left, so a new event
 * stays invisible until the next one. The left mouse button also drives a touch with finger id 0.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Finger ids are non-negative ints and so stay below 2^31; starting keys at 2^40 and using a
// negative value for all channels keeps the three apart.
constexpr std::int64_t kKeyChannels = std::int64_t{1} << 40;
constexpr std::int64_t kAllChannels = -(std::int64_t{1} << 41);

bool Ends(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
} // namespace

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
    }
    return "Unknown";
}

// Asked for many times a frame (every touch query): the last answer is kept while
// the runtime and its systems stay the same.
InputSystem* InputSystem::Current() {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    // Each thread has its own cache, so these need no lock. A lookup that finds no system is kept
    // as null too, until the runtime or its version changes.
    thread_local const Runtime* seenRuntime = nullptr;
    thread_local std::uint64_t seenVersion = 0;
    thread_local InputSystem* seen = nullptr;
    if (rt != seenRuntime || rt->SystemsVersion() != seenVersion) {
        seen = rt->GetSystem<InputSystem>();
        seenRuntime = rt;
        seenVersion = rt->SystemsVersion();
    }
    return seen;
}

// ---- injection ---------------------------------------------------------------

void InputSystem::InjectTouch(int fingerId, TouchAction action, Vector2 position) {
    if (fingerId < 0) {
        Log::Warning("input: finger id ", fingerId, " is negative; event ignored");
        return;
    }
    m_queue.push_back({EventKind::Touch, fingerId, action, false, position});
}

void InputSystem::InjectMouseMove(Vector2 position) { m_queue.push_back({EventKind::MouseMove, 0, {}, false, position}); }

void InputSystem::InjectMouseButton(int button, bool down) {
    // ApplyMouseButton indexes m_mouse without a check, so a bad button has to stop here.
    if (button < 0 || button >= kMouseButtons) {
        Log::Warning("input: mouse button ", button, " is not 0..", kMouseButtons - 1, "; event ignored");
        return;
    }
    m_queue.push_back({EventKind::MouseButton, button, {}, down, {}});
}

void InputSystem::InjectKey(Key key, bool down) {
    int index = static_cast<int>(key);
    if (index < 0 || index >= kKeyCount) {
        Log::Warning("input: key ", index, " is not a key; event ignored");
        return;
    }
    m_queue.push_back({EventKind::Key, index, {}, down, {}});
}

void InputSystem::InjectReleaseAll() { m_queue.push_back({EventKind::ReleaseAll}); }

// ---- frame ---------------------------------------------------------------------

std::int64_t InputSystem::Channel(const Event& e) {
    // Events on one channel never overtake each other. All mouse buttons share theirs with the
    // moves, so a waiting click also holds back later moves and keeps its own position.
    switch (e.kind) {
    case EventKind::Touch: return e.id;
    case EventKind::MouseMove:
    case EventKind::MouseButton: return kMouseFinger; // the mouse and finger 0 keep one order
    case EventKind::Key: return kKeyChannels + e.id;
    case EventKind::ReleaseAll: return kAllChannels;
    }
    return kAllChannels;
}

// Must run before new events are applied. Touches that ended have been readable for a frame and go
// now; the rest start as Stationary. Edges are cleared but held stays, as a key can be down for
// many frames.
void InputSystem::Age() {
    std::erase_if(m_touches, [](const Touch& t) { return Ends(t.phase); });
    for (Touch& t : m_touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    for (Edges& e : m_mouse) e.down = e.up = false;
    for (Edges& e : m_keys) e.down = e.up = false;
}

void InputSystem::BeginFrame() {
    Age();
    // Deferred events are older, so they go in front of the queue. The clear is needed because a
    // moved-from vector has no promised content, and m_deferred is refilled below.
    std::vector<Event> events = std::move(m_deferred);
    m_deferred.clear();
    events.insert(events.end(), m_queue.begin(), m_queue.end());
    m_queue.clear();

    std::vector<std::int64_t> blocked;
    bool blockAll = false;
    for (const Event& e : events) {
        const std::int64_t channel = Channel(e);
        // A release of everything waits if any channel is blocked, and once it waits all later
        // events do too.
        bool wait = blockAll || (channel == kAllChannels ? !blocked.empty()
                                                         : std::find(blocked.begin(), blocked.end(), channel) != blocked.end());
        // A refused event is tried again next frame, so Apply must change nothing when it returns
        // false. A key's down, up, down injected together take three frames: the up is refused
        // while down is set, then the second down while up is set.
        if (!wait && Apply(e)) continue;
        m_deferred.push_back(e);
        if (channel == kAllChannels)
            blockAll = true;
        else
            blocked.push_back(channel);
    }
}

bool InputSystem::Apply(const Event& e) {
    switch (e.kind) {
    case EventKind::Touch: return ApplyTouch(e.id, e.action, e.position);
    case EventKind::MouseMove:
        m_mousePosition = e.position;
        if (m_mouse[0].held) ApplyTouch(kMouseFinger, TouchAction::Move, e.position);
        return true;
    case EventKind::MouseButton: return ApplyMouseButton(e.id, e.down);
    case EventKind::Key: return ApplyKey(static_cast<Key>(e.id), e.down);
    case EventKind::ReleaseAll: return ApplyReleaseAll();
    }
    return true;
}

// May return a touch that has already ended, as it stays listed until the next Age, so callers
// check its phase. Adding or erasing touches invalidates the pointer.
Touch* InputSystem::FindTouch(int fingerId) {
    auto it = std::find_if(m_touches.begin(), m_touches.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
    return it == m_touches.end() ? nullptr : &*it;
}

bool InputSystem::ApplyTouch(int fingerId, TouchAction action, Vector2 position) {
    Touch* t = FindTouch(fingerId);
    switch (action) {
    case TouchAction::Down:
        if (!t) {
            m_touches.push_back({fingerId, position, {}, TouchPhase::Began});
            return true;
        }
        if (Ends(t->phase)) return false; // its end must be seen first
        [[fallthrough]];                  // a second down without an up: the finger just moved
    case TouchAction::Move:
        if (!t || Ends(t->phase)) return true;
        // A touch in its Began frame takes the new position but keeps its phase and a zero delta:
        // down at x 10 and a move to 14 reads Began at 14, and a move to 20 in the next frame
        // gives a delta of 6.
        if (t->phase != TouchPhase::Began) {
            const Vector2 delta = position - t->position;
            if (delta.x == 0 && delta.y == 0) return true;
            // Several moves in one frame add up: 3 and then 4 to the right reads 7.
            t->deltaPosition = t->deltaPosition + delta;
            t->phase = TouchPhase::Moved;
        }
        t->position = position;
        return true;
    case TouchAction::Up:
    case TouchAction::Cancel:
        if (!t || Ends(t->phase)) return true;
        if (t->phase == TouchPhase::Began) return false; // Began gets its own frame
        t->deltaPosition = t->deltaPosition + (position - t->position);
        t->position = position;
        t->phase = action == TouchAction::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        return true;
    }
    return true;
}

bool InputSystem::ApplyMouseButton(int button, bool down) {
    Edges& b = m_mouse[button];
    if (down) {
        if (b.held) return true;
        if (b.up) return false;
        // The touch goes first: if finger 0 ended earlier this frame, the press is refused before
        // the button's edges change, and both are tried again together.
        if (button == 0 && !ApplyTouch(kMouseFinger, TouchAction::Down, m_mousePosition)) return false;
        b.held = b.down = true;
    } else {
        if (!b.held) return true;
        if (b.down) return false;
        if (button == 0 && !ApplyTouch(kMouseFinger, TouchAction::Up, m_mousePosition)) return false;
        b.held = false;
        b.up = true;
    }
    return true;
}

bool InputSystem::ApplyKey(Key key, bool down) {
    Edges& k = m_keys[static_cast<int>(key)];
    if (down) {
        if (k.held) return true; // auto-repeat
        if (k.up) return false;
        k.held = k.down = true;
    } else {
        if (!k.held) return true;
        if (k.down) return false;
        k.held = false;
        k.up = true;
    }
    return true;
}

bool InputSystem::ApplyReleaseAll() {
    auto fresh = [](const Edges& e) { return e.down; };
    // Checked before anything changes, so the release happens whole or not at all, and whatever
    // began this frame is seen as begun.
    if (std::any_of(m_touches.begin(), m_touches.end(), [](const Touch& t) { return t.phase == TouchPhase::Began; }) ||
        std::any_of(std::begin(m_mouse), std::end(m_mouse), fresh) || std::any_of(std::begin(m_keys), std::end(m_keys), fresh))
        return false;
    for (Touch& t : m_touches)
        if (!Ends(t.phase)) t.phase = TouchPhase::Canceled;
    for (Edges& e : m_mouse)
        if (e.held) {
            e.held = false;
            e.up = true;
        }
    for (Edges& e : m_keys)
        if (e.held) {
            e.held = false;
            e.up = true;
        }
    return true;
}

// ---- reading -------------------------------------------------------------------

const Touch& InputSystem::GetTouch(int index) const {
    // Static, so the returned reference stays valid; a reference to a real touch lasts only until
    // a later BeginFrame changes the list.
    static const Touch none{};
    if (index < 0 || index >= TouchCount()) {
        Log::Warning("input: GetTouch(", index, ") with ", TouchCount(), " touches");
        return none;
    }
    return m_touches[static_cast<size_t>(index)];
}

bool InputSystem::GetMouseButton(int button) const { return button >= 0 && button < kMouseButtons && m_mouse[button].held; }
bool InputSystem::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtons && m_mouse[button].down;
}
bool InputSystem::GetMouseButtonUp(int button) const { return button >= 0 && button < kMouseButtons && m_mouse[button].up; }

namespace {
// Key::Count or a value cast from an int could index outside m_keys; such keys read as not
// pressed.
bool ValidKey(Key key) { return static_cast<int>(key) >= 0 && static_cast<int>(key) < kKeyCount; }
} // namespace

bool InputSystem::GetKey(Key key) const { return ValidKey(key) && m_keys[static_cast<int>(key)].held; }
bool InputSystem::GetKeyDown(Key key) const { return ValidKey(key) && m_keys[static_cast<int>(key)].down; }
bool InputSystem::GetKeyUp(Key key) const { return ValidKey(key) && m_keys[static_cast<int>(key)].up; }
bool InputSystem::AnyKey() const {
    return std::any_of(std::begin(m_keys), std::end(m_keys), [](const Edges& e) { return e.held; });
}

} // namespace engine
