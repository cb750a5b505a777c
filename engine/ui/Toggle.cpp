/*
 * Routes clicks and code changes through Set, which stores the value, lets an active group enforce
 * its rule, then updates the check mark and raises the event. A toggle joins its group only while
 * live, between OnEnable and OnDisable.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetIsOn(bool on) { Set(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool sendCallback) {
    if (m_isOn == on) return;
    // Stored before the group is told: when A turns on, the group turns B off, and B's Set finds A
    // already on, so B is not switched back.
    m_isOn = on;
    ToggleGroup* group = m_group.Get();
    if (group && group->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // Unity's rule: the last toggle on in a group without switch-off stays on (and still reports).
        if (m_isOn || (!group->AnyTogglesOn() && !group->allowSwitchOff)) {
            m_isOn = true;
            group->NotifyToggleOn(*this, sendCallback);
        }
    }
    // Comes after the group rule, which may have put the value back to on.
    UpdateGraphic();
    if (sendCallback) onValueChanged.Raise(m_isOn);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = m_group.Get()) old->UnregisterToggle(*this);
    m_group = group;
    if (m_live) JoinGroup();
}

void Toggle::JoinGroup() {
    ToggleGroup* group = m_group.Get();
    if (!group) return;
    group->RegisterToggle(*this);
    if (m_isOn && group->IsActiveAndEnabled()) group->NotifyToggleOn(*this, true);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!m_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    m_live = true;
    JoinGroup();
    UpdateGraphic();
}

void Toggle::OnDisable() {
    m_live = false;
    if (ToggleGroup* group = m_group.Get()) group->UnregisterToggle(*this);
    Selectable::OnDisable();
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.Get()) g->SetTintAlpha(m_isOn ? 1.0f : 0.0f);
}

} // namespace engine
