// Base of the interactive widgets: an interactable flag (also governed by the
// canvas groups above), a pressed state driven by pointer down/up, and a colour
// tint transition applied to the target graphic's tint (not its colour).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

// Unity's defaults.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1;
};

enum class Transition { None, ColorTint };

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    // Tinted by the transition; the object's own graphic when left empty at Awake.
    Handle<Graphic> targetGraphic;
    ColorBlock colors;
    Transition transition = Transition::ColorTint;

    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    // Interactable, enabled on an active object, and no canvas group above forbids it.
    bool IsInteractable() const;
    bool IsPressed() const { return m_pressed && IsInteractable(); }

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Picks up canvas-group changes made since the last frame.
    void LateUpdate() override;
    // Applies the tint for the current state.
    void UpdateVisual();

private:
    bool m_interactable = true;
    bool m_pressed = false;
};

} // namespace engine
