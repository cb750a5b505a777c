#include "game/race/SlowMotionEffect.h"

#include "engine/core/Time.h"

namespace game {

engine::Vector2 SlowMotionEffect::CellOffset(float clock) {
    // Top row first, left to right; a clock exactly on a border shows the earlier cell.
    if (clock <= 0.1f) return {0, 0};
    if (clock <= 0.2f) return {0.5f, 0};
    if (clock <= 0.3f) return {0, 0.5f};
    return {0.5f, 0.5f};
}

void SlowMotionEffect::Start() { timeClock = 0; }

void SlowMotionEffect::Update() {
    float t = timeClock + ClockRate * engine::Time::DeltaTime();
    if (t > CycleLength) t = 0;
    timeClock = t;
    if (m_Material) m_Material->mainTextureOffset = CellOffset(t);
}

} // namespace game
