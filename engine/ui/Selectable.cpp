/*
 * Derives one tint from the enabled, interactable and pressed state and pushes it to the target
 * graphic. SetInteractable and the pointer handlers change a flag and then call UpdateVisual,
 * which works the colour out from scratch, so LateUpdate can repeat the call each frame to catch
 * changes made elsewhere.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Selectable::Awake() {
    RectTransform::Ensure(GetGameObject());
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { UpdateVisual(); }

void Selectable::OnDisable() {
    m_pressed = false;
    // Written directly, since UpdateVisual picks its colour through IsInteractable, which depends
    // on being enabled.
    if (Graphic* g = targetGraphic.Get(); g && transition == Transition::ColorTint) g->SetTint(colors.normalColor);
}

void Selectable::LateUpdate() { UpdateVisual(); }

void Selectable::SetInteractable(bool interactable) {
    m_interactable = interactable;
    UpdateVisual();
}

bool Selectable::IsInteractable() const {
    return m_interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(GetGameObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
    m_pressed = true;
    UpdateVisual();
}

void Selectable::OnPointerUp(PointerEventData&) {
    m_pressed = false;
    UpdateVisual();
}

void Selectable::UpdateVisual() {
    Graphic* g = targetGraphic.Get();
    if (!g || transition != Transition::ColorTint) return;
    // Disabled outranks pressed, so a held widget that loses interactability shows the disabled
    // colour.
    Color c = !IsInteractable() ? colors.disabledColor : m_pressed ? colors.pressedColor : colors.normalColor;
    float k = colors.colorMultiplier;
    g->SetTint({c.r * k, c.g * k, c.b * k, c.a * k});
}

} // namespace engine
