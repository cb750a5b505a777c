// A plain chase camera behind the human rider, placed after everything has moved
// (late update); the height eases so a jump lifts the view smoothly.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class RaceFollowCamera : public engine::Component {
public:
    engine::Vector3 offset{0, 3.4f, -7.5f};
    float pitch = 13;
    float heightFollow = 4; // share of the height difference closed per second

protected:
    void LateUpdate() override;

private:
    float m_height = 0;
    bool m_placed = false;
};

} // namespace game
