// Spins a wheel model about its own local axes; the rider's engine writes the
// spin rate each frame, and `banRotate` freezes the wheel (grid, game over).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class WheelRotateSelf : public engine::Component {
public:
    // Which local axes spin; a wheel built facing +z rolls about x.
    bool RotateAxialX = true;
    bool RotateAxialY = false;
    bool RotateAxialZ = false;
    // The node that turns; this component's own object unless set otherwise.
    engine::Handle<engine::GameObject> m_Transform;
    // Spin rate in degrees per second.
    float angle = 0;
    bool banRotate = false;

protected:
    void Awake() override;
    void Update() override;
};

} // namespace game
