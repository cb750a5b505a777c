// Keeps an equipment screen's panel at its 1080-wide design on any canvas. The
// menu canvas expands to hold 1080x1920 whole, so there this leaves the panel
// alone; a canvas narrower than 1080 units would cut a 1080 panel at the sides.
// The panel is scaled down to the canvas width and, when it stretches over the
// screen, grown by the same factor so it still fills the height.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class UIEquipsPanelFit : public engine::Component {
public:
    static constexpr float kDesignWidth = 1080;

    // True for a panel with stretched anchors (full-height screens), false for a centred one.
    bool stretch = false;
    // The stretched panel's size offset at scale 1 (its margins inside the screen).
    engine::Vector2 margin{-40, -60};

    void Fit();

protected:
    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    float m_scale = 0;
    engine::Vector2 m_parentSize{};
};

} // namespace game
