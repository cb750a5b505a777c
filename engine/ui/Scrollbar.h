// A bar with a handle: value 0..1 places the handle, size 0..1 is the handle's
// share of the bar. The handle is laid out through its anchors inside its parent
// (the sliding area); dragging it changes the value and raises onValueChanged.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Scrollbar : public Selectable, public IBeginDragHandler, public IDragHandler {
public:
    Event<float> onValueChanged;

    Handle<RectTransform> HandleRect() const { return m_handleRect; }
    void SetHandleRect(RectTransform* handle);
    ScrollbarDirection Direction() const { return m_direction; }
    void SetDirection(ScrollbarDirection direction);

    // Snapped to the steps when numberOfSteps > 1.
    float Value() const;
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float Size() const { return m_size; }
    void SetSize(float size);
    int NumberOfSteps() const { return m_steps; }
    void SetNumberOfSteps(int steps);

    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;

protected:
    void OnEnable() override;

private:
    void Set(float value, bool sendCallback);
    void UpdateVisuals();
    bool Vertical() const;
    bool Reversed() const;

    Handle<RectTransform> m_handleRect;
    ScrollbarDirection m_direction = ScrollbarDirection::LeftToRight;
    float m_value = 0;
    float m_size = 0.2f;
    int m_steps = 0;
    Vector2 m_dragOffset{}; // where in the handle the drag took hold, from its centre
};

} // namespace engine
