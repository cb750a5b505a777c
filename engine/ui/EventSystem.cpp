/*
 * Tracks one PointerEventData per finger and turns each frame's touches into handler calls.
 * Process first releases fingers that disappeared, then runs each touch through Press, Drag or
 * Release by its phase, and finally drops the finished pointers. Press fixes the press and drag
 * targets that the later steps use. Handlers can disable this system or destroy targets in the
 * middle of a step, so state is copied before calls and handles are read again after them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/GraphicRaycast.h"

namespace engine {

namespace {

std::vector<Handle<EventSystem>>& Registry() {
    static std::vector<Handle<EventSystem>> systems;
    return systems;
}

float SqrLength(Vector2 v) { return v.x * v.x + v.y * v.y; }

} // namespace

// Prunes dead and disabled systems first, so the back of the list is the latest one enabled that
// is still usable.
EventSystem* EventSystem::Current() {
    auto& all = Registry();
    std::erase_if(all, [](const Handle<EventSystem>& h) { return !h || !h->IsActiveAndEnabled(); });
    return all.empty() ? nullptr : all.back().Get();
}

void EventSystem::OnEnable() {
    if (EventSystem* other = Current(); other && other != this)
        Log::Warning("EventSystem \"", GetGameObject().Name(), "\": \"", other->GetGameObject().Name(),
                     "\" is enabled too; the last one enabled takes the pointers");
    // Removing before appending avoids a duplicate and moves this system to the back, where
    // Current() looks.
    std::erase_if(Registry(), [this](const Handle<EventSystem>& h) { return h.Get() == this; });
    Registry().emplace_back(this);
}

void EventSystem::OnDisable() {
    std::erase_if(Registry(), [this](const Handle<EventSystem>& h) { return !h || h.Get() == this; });
    // Held pointers end without a click; their handlers hear the release.
    auto pointers = std::move(m_pointers);
    // The list is emptied before any handler runs, so a handler that looks at Pointers() finds
    // none still down.
    m_pointers.clear();
    for (auto& p : pointers) Release(p, false);
}

void EventSystem::Update() { Process(); }

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) const {
    return GraphicRaycast::RaycastAll(screenPosition);
}

bool EventSystem::IsPointerOverUI(Vector2 screenPosition) const { return !RaycastAll(screenPosition).empty(); }

// Finds the finger's entry or adds one. The reference is into m_pointers and is invalid once that
// vector grows or shrinks.
PointerEventData& EventSystem::PointerFor(int id, Vector2 position) {
    for (auto& p : m_pointers)
        if (p.pointerId == id) return p;
    PointerEventData p;
    p.pointerId = id;
    p.position = p.pressPosition = position;
    m_pointers.push_back(p);
    return m_pointers.back();
}

void EventSystem::Raycast(PointerEventData& p) const {
    auto hits = RaycastAll(p.position);
    p.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
}

void EventSystem::Process() {
    Runtime* rt = Runtime::Current();
    std::uint64_t frame = rt ? rt->Clock().frameCount : 0;
    // Frame 0 also stands for having no Runtime, so it is exempt from the once-per-frame check.
    if (frame != 0 && frame == m_processedFrame) return;
    m_processedFrame = frame;
    if (!IsActiveAndEnabled() || Current() != this) return; // one event system takes the pointers
    InputSystem* input = InputSystem::Current();
    if (!input) return;

    const std::vector<Touch>& touches = input->Touches();
    auto touchOf = [&](int id) -> const Touch* {
        for (const Touch& t : touches)
            if (t.fingerId == id) return &t;
        return nullptr;
    };
    // A finger gone without an end (input reset) releases without a click.
    std::vector<PointerEventData> vanished;
    std::erase_if(m_pointers, [&](const PointerEventData& p) {
        if (touchOf(p.pointerId)) return false;
        // Copied out first, so that handlers run only after erase_if has finished with m_pointers.
        vanished.push_back(p);
        return true;
    });
    for (auto& p : vanished) Release(p, false);

    // The enabled test is repeated per touch because a handler may have switched the system off.
    for (size_t i = 0; i < touches.size() && IsActiveAndEnabled(); ++i) {
        const Touch touch = touches[i];
        // Handlers may switch this system off and drop the pointers: work on a copy, write it back by id.
        PointerEventData p = PointerFor(touch.fingerId, touch.position);
        // Must precede the position update: it measures movement since the last processed
        // position.
        p.delta = touch.position - p.position;
        p.position = touch.position;
        switch (touch.phase) {
        case TouchPhase::Began:
            p.delta = {};
            Press(p);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: Drag(p); break;
        case TouchPhase::Ended:
            // The final movement is applied before the release, so a jump past the threshold in
            // the last frame becomes a drag and not a click.
            Drag(p);
            Release(p, true);
            break;
        case TouchPhase::Canceled: Release(p, false); break;
        }
        // If a handler caused the pointers to be dropped, no entry matches and the copy is
        // discarded.
        for (auto& q : m_pointers)
            if (q.pointerId == p.pointerId) q = p;
    }
    std::erase_if(m_pointers, [&](const PointerEventData& p) {
        const Touch* t = touchOf(p.pointerId);
        return !t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled;
    });
}

void EventSystem::Press(PointerEventData& p) {
    Raycast(p);
    p.pressPosition = p.position;
    p.pointerPressRaycast = p.pointerCurrentRaycast;
    p.eligibleForClick = true;
    p.dragging = false;
    // Set before OnPointerDown is sent, so that a handler can clear it to let the drag begin
    // without the threshold.
    p.useDragThreshold = true;
    GameObject* over = p.pointerCurrentRaycast.gameObject.Get();
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
    // Without a press handler the nearest click handler becomes the press target, so an object
    // that handles only clicks can still be clicked.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    p.pointerPress = pressed;
    p.rawPointerPress = over;
    // Looked up separately from the press target, so a button inside a draggable parent can take
    // the press while the parent takes the drag.
    p.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
}

void EventSystem::Drag(PointerEventData& p) {
    GameObject* drag = p.pointerDrag.Get();
    if (!drag) return;
    if (!p.dragging) {
        float threshold = std::max(0.0f, pixelDragThreshold);
        // Squared lengths avoid a root. With threshold 10, a move of (6, 8) gives 100, which is
        // not below 100, so the drag begins.
        if (p.useDragThreshold && SqrLength(p.position - p.pressPosition) < threshold * threshold) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
        p.dragging = true;
        p.eligibleForClick = false;
        // The press was taken over by the drag: its owner hears the release now.
        if (GameObject* pressed = p.pointerPress.Get(); pressed && pressed != drag) {
            ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
            // Cleared so that Release does not send this object a second OnPointerUp.
            p.pointerPress = nullptr;
            p.rawPointerPress = nullptr;
        }
    }
    if (p.dragging && SqrLength(p.delta) > 0)
        if (GameObject* target = p.pointerDrag.Get())
            ExecuteEvents::Execute<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(p); });
}

// Ends the pointer in a fixed order: up, then click or drop, then end of drag. With allowClick
// false, neither click nor drop is sent, but up and end of drag still are.
void EventSystem::Release(PointerEventData& p, bool allowClick) {
    Raycast(p);
    GameObject* over = p.pointerCurrentRaycast.gameObject.Get();
    if (GameObject* pressed = p.pointerPress.Get())
        ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    GameObject* clickTarget = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // Read again because the OnPointerUp handler may have destroyed the object.
    GameObject* pressed = p.pointerPress.Get();
    // The object now under the pointer must resolve to the same click handler as the press;
    // releasing elsewhere gives no click.
    if (allowClick && p.eligibleForClick && pressed && pressed == clickTarget)
        ExecuteEvents::Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
    else if (allowClick && p.dragging && p.pointerDrag)
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, [&](IDropHandler& h) { h.OnDrop(p); });
    p.eligibleForClick = false;
    p.pointerPress = nullptr;
    p.rawPointerPress = nullptr;
    if (p.dragging)
        if (GameObject* drag = p.pointerDrag.Get())
            ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(p); });
    // Cleared only after OnEndDrag, so drop and end-drag handlers can still see what was dragged.
    p.pointerDrag = nullptr;
    p.dragging = false;
}

} // namespace engine
