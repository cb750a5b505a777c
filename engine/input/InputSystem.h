// The input module: collects touch, mouse and key events as they arrive and turns
// them into per-frame state at BeginFrame (the first step of the frame). Game code
// reads it through the Input facade (Input.h); the window layer feeds it through SdlInput.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace engine {

enum class TouchAction { Down, Move, Up, Cancel };

// Events are applied in arrival order at the next BeginFrame. An event that would
// hide an edge already made this frame (an up after a down, a down after an up,
// on the same finger, key or button) waits for the next frame together with every
// later event of that finger, key or button, so a tap inside one frame still reads
// Began, then Ended on the following frame.
class InputSystem final : public System {
public:
    static constexpr int kMouseButtons = 3; // 0 left, 1 right, 2 middle
    static constexpr int kMouseFinger = 0;  // the left mouse button is this finger

    // The current runtime's input system; null when there is none.
    static InputSystem* Current();

    // Positions in screen pixels, origin bottom-left.
    void InjectTouch(int fingerId, TouchAction action, Vector2 position);
    void InjectMouseMove(Vector2 position);
    // At the mouse position of the moves injected before it.
    void InjectMouseButton(int button, bool down);
    void InjectKey(Key key, bool down);
    // Lifts everything held (focus lost): touches cancel, keys and buttons go up.
    void InjectReleaseAll();

    int TouchCount() const { return static_cast<int>(m_touches.size()); }
    // Out of range logs a warning and gives an empty touch (fingerId -1, Canceled).
    const Touch& GetTouch(int index) const;
    const std::vector<Touch>& Touches() const { return m_touches; }

    Vector2 MousePosition() const { return m_mousePosition; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;

    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    bool AnyKey() const;

    // Events waiting for the next frame.
    size_t PendingEventCount() const { return m_queue.size() + m_deferred.size(); }

    void BeginFrame() override;

private:
    enum class EventKind { Touch, MouseMove, MouseButton, Key, ReleaseAll };
    struct Event {
        EventKind kind;
        int id = 0; // finger, mouse button or key
        TouchAction action = TouchAction::Down;
        bool down = false;
        Vector2 position{};
    };
    struct Edges {
        bool held = false;
        bool down = false; // went down this frame
        bool up = false;   // went up this frame
    };

    void Age();
    // False when the event must wait for the next frame.
    bool Apply(const Event& e);
    bool ApplyTouch(int fingerId, TouchAction action, Vector2 position);
    bool ApplyMouseButton(int button, bool down);
    bool ApplyKey(Key key, bool down);
    bool ApplyReleaseAll();
    Touch* FindTouch(int fingerId);
    static std::int64_t Channel(const Event& e);

    std::vector<Event> m_queue;
    std::vector<Event> m_deferred; // older than m_queue: applied first
    std::vector<Touch> m_touches;  // in the order they began
    Vector2 m_mousePosition{};
    Edges m_mouse[kMouseButtons];
    Edges m_keys[kKeyCount];
};

} // namespace engine
