/*
 * Holds the member list and switches the other toggles off when one reports itself on. Toggles
 * enter and leave through their own OnEnable, OnDisable and SetGroup, and the switching goes back
 * through Toggle's setters, so callbacks can re-enter this class while a loop runs.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    // Drops handles that no longer resolve; the search below then keeps a toggle from being listed
    // twice.
    std::erase_if(m_toggles, [](const Handle<Toggle>& h) { return !h; });
    if (std::find(m_toggles.begin(), m_toggles.end(), &toggle) == m_toggles.end()) m_toggles.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    std::erase_if(m_toggles, [&](const Handle<Toggle>& h) { return !h || h.Get() == &toggle; });
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const auto& h : m_toggles)
        if (Toggle* t = h.Get(); t && t->IsOn()) on.push_back(t);
    return on;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    auto others = m_toggles; // turning a toggle off may change the membership
    for (const auto& h : others)
        if (Toggle* t = h.Get(); t && t != &toggle) {
            if (sendCallback)
                t->SetIsOn(false);
            else
                t->SetIsOnWithoutNotify(false);
        }
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool oldAllow = allowSwitchOff;
    // Without this, Toggle::Set would find no toggle left on and turn the last one back on.
    allowSwitchOff = true;
    auto all = m_toggles;
    for (const auto& h : all)
        if (Toggle* t = h.Get()) {
            if (sendCallback)
                t->SetIsOn(false);
            else
                t->SetIsOnWithoutNotify(false);
        }
    allowSwitchOff = oldAllow;
}

} // namespace engine
