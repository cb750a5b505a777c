// An on/off selectable. onValueChanged(bool) fires whenever the value changes,
// from a click or from code (SetIsOn); SetIsOnWithoutNotify changes it silently.
// `graphic` (the check mark) is shown while on, through its tint alpha.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Handle<Graphic> graphic;
    Event<bool> onValueChanged;

    bool IsOn() const { return m_isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    ToggleGroup* Group() const { return m_group.Get(); }
    // Joins the group now when enabled (an on toggle then turns the others off), else at OnEnable.
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& event) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(bool on, bool sendCallback);
    void UpdateGraphic();
    void JoinGroup();

    bool m_isOn = true;
    bool m_live = false; // between OnEnable and OnDisable
    Handle<ToggleGroup> m_group;
};

} // namespace engine
