// Plays a 2 x 2 flip-book on an overlay material by moving its main-texture
// offset: four cells of 0.05 s each, a full cycle every 0.2 s (the race's speed
// lines in front of the camera).
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace game {

class SlowMotionEffect : public engine::Component {
public:
    static constexpr float ClockRate = 2;   // the clock runs at twice game time
    static constexpr float CycleLength = 0.4f;

    std::shared_ptr<engine::Material> m_Material; // scene setting; main texture is the flip-book
    float timeClock = 0;

    // The cell's offset for a clock value in [0, CycleLength].
    static engine::Vector2 CellOffset(float clock);

protected:
    void Start() override;
    void Update() override;
};

} // namespace game
