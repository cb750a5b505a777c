// A pulsing scale: ±3 % on all axes during even seconds, at rest during odd
// ones. The synthesis cells switch it on and off to mark selectable items.
#pragma once

#include "engine/core/Component.h"

namespace game {

class UIImageShake : public engine::Component {
public:
    static constexpr float kAmplitude = 0.03f;
    static constexpr float kPhaseSpeed = 20; // radians per second

    float r = 0;      // phase, radians
    bool anim = true;
    float time = 0;   // seconds since the last reset

    // Restarts the clock and the phase, switches the pulse on or off (leaving the
    // scale where it is) and plays "BookState".
    void ChangeState(bool b);

protected:
    void Update() override;
    // Back to rest: clock and phase 0, scale 1.
    void OnDisable() override;
};

} // namespace game
