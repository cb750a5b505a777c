/*
 * Turns a value from 0 to 1 into anchors for the handle, and a drag of the handle back into a
 * value. Both ways rest on the same travel, the part of the track that the handle's size leaves
 * free. Setters end in UpdateVisuals, which does nothing without a handle.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// NaN becomes 0, which keeps it out of the handle's anchors.
float Clean01(float v) { return std::isnan(v) ? 0.0f : mathf::Clamp01(v); }
} // namespace

bool Scrollbar::Vertical() const {
    return m_direction == ScrollbarDirection::BottomToTop || m_direction == ScrollbarDirection::TopToBottom;
}

bool Scrollbar::Reversed() const {
    return m_direction == ScrollbarDirection::RightToLeft || m_direction == ScrollbarDirection::TopToBottom;
}

void Scrollbar::SetHandleRect(RectTransform* handle) {
    m_handleRect = handle;
    UpdateVisuals();
}

void Scrollbar::SetDirection(ScrollbarDirection direction) {
    m_direction = direction;
    UpdateVisuals();
}

float Scrollbar::Value() const {
    // Five steps give quarters: 0.6 * 4 rounds to 2, so 0.5. The raw value stays stored, and 0 or
    // 1 steps mean no rounding.
    if (m_steps > 1) return std::round(m_value * (m_steps - 1)) / (m_steps - 1);
    return m_value;
}

void Scrollbar::SetValue(float value) { Set(value, true); }

void Scrollbar::SetValueWithoutNotify(float value) { Set(value, false); }

void Scrollbar::Set(float value, bool sendCallback) {
    float before = Value();
    m_value = Clean01(value);
    // Compares rounded values, so a move within one step neither shifts the handle nor notifies.
    if (before == Value()) return;
    UpdateVisuals();
    if (sendCallback) onValueChanged.Raise(Value());
}

void Scrollbar::SetSize(float size) {
    m_size = Clean01(size);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int steps) {
    m_steps = std::max(0, steps);
    UpdateVisuals();
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = m_handleRect.Get();
    if (!handle) return;
    Vector2 min{0, 0}, max{1, 1};
    // With size 0.2 and value 0.25 the handle covers 0.2 to 0.4, or 0.6 to 0.8 when reversed.
    float movement = Value() * (1 - m_size);
    float lo = Reversed() ? 1 - movement - m_size : movement;
    float hi = Reversed() ? 1 - movement : movement + m_size;
    if (Vertical()) {
        min.y = lo;
        max.y = hi;
    } else {
        min.x = lo;
        max.x = hi;
    }
    handle->SetAnchors(min, max);
}

void Scrollbar::OnBeginDrag(PointerEventData& event) {
    // A press outside the handle keeps this zero offset, so dragging centres the handle on the
    // pointer.
    m_dragOffset = {};
    RectTransform* handle = m_handleRect.Get();
    if (!handle || !IsInteractable()) return;
    Vector2 pressAt = event.pointerPressRaycast.IsValid() ? event.pointerPressRaycast.screenPosition : event.pressPosition;
    if (handle->ContainsScreenPoint(pressAt))
        if (auto local = RectTransform::ScreenPointToLocalPointInRectangle(*handle, pressAt))
            m_dragOffset = *local - handle->Rect().Center();
}

void Scrollbar::OnDrag(PointerEventData& event) {
    RectTransform* handle = m_handleRect.Get();
    RectTransform* area = handle ? handle->ParentRect() : nullptr;
    if (!area || !IsInteractable()) return;
    auto cursor = RectTransform::ScreenPointToLocalPointInRectangle(*area, event.position);
    if (!cursor) return;
    engine::Rect areaRect = area->Rect();
    // The handle's corner relative to the area's corner, from where the finger holds it.
    Vector2 handleCenter = *cursor - m_dragOffset - areaRect.Min();
    Vector2 anchoredSize = handle->Rect().Size() - handle->SizeDelta();
    Vector2 corner = handleCenter - anchoredSize * 0.5f;
    // A track of 200 with size 0.2 leaves 160 of travel, so a corner at 40 means 0.25. A full-size
    // handle has no travel to divide by.
    float span = (Vertical() ? areaRect.height : areaRect.width) * (1 - m_size);
    if (span <= 0) return;
    float along = (Vertical() ? corner.y : corner.x) / span;
    SetValue(Reversed() ? 1 - along : along);
}

} // namespace engine
