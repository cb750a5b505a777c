// Turns pointers into UI events, once per frame: reads the touches from the
// input module (the mouse is finger 0), raycasts the graphics of the raycastable
// canvases and sends press, release, click and drag events to the handlers
// (EventHandlers.h). One per scene; Current() is the one enabled last.
// UiSystem::BeginFrame runs it right after input; without a UiSystem its own
// Update does. Read next: GraphicRaycast.h for what a raycast hits.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class EventSystem final : public Component {
public:
    // Pixels a pointer must move from its press before a drag begins (and the click is off).
    float pixelDragThreshold = 10;

    static EventSystem* Current();

    // Everything the pointer at the screen position would hit, top-most first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;
    // The raycast at that position hits at least one UI element.
    bool IsPointerOverUI(Vector2 screenPosition) const;

    // Reads the pointers and sends this frame's events; repeated calls in one frame do nothing.
    void Process();
    // Pointers seen so far and still down.
    const std::vector<PointerEventData>& Pointers() const { return m_pointers; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    PointerEventData& PointerFor(int id, Vector2 position);
    void Press(PointerEventData& p);
    void Drag(PointerEventData& p);
    void Release(PointerEventData& p, bool allowClick);
    void Raycast(PointerEventData& p) const;

    std::vector<PointerEventData> m_pointers;
    std::uint64_t m_processedFrame = 0;
};

} // namespace engine
