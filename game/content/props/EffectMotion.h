// Keeps an effect or a pick-up alive on screen: spins it about y, bobs it up
// and down and breathes its scale; all off by default.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class EffectMotion : public engine::Component {
public:
    float spin = 0;  // degrees per second about the local y axis
    float bob = 0;   // height of the up-and-down motion
    float pulse = 0; // relative scale change of the breathing
    float rate = 2;  // cycles per second of bob and pulse
    float grow = 0;  // scale added per second (bursts that expand as they fade)

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Vector3 m_base{};
    engine::Vector3 m_scale{1, 1, 1};
    float m_phase = 0;
    float m_yaw = 0;
};

} // namespace game
