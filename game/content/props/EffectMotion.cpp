/*
 * Plays spin, bob, pulse and growth as offsets from the local position and scale that Awake
 * stores, so a pose set before Awake becomes the rest pose.
 */
#include "game/content/props/EffectMotion.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace game {

using namespace engine;

void EffectMotion::Awake() {
    m_base = GetTransform().LocalPosition();
    m_scale = GetTransform().LocalScale();
}

void EffectMotion::Update() {
    // Spins, bobs and pulses models and effects that carry no collider: only seen.
    if (Runtime::NothingLooks()) return;
    const float dt = Time::DeltaTime();
    Transform& t = GetTransform();
    m_phase += dt * rate * 2 * kPi;
    if (m_phase > 2 * kPi) m_phase -= 2 * kPi;
    if (spin != 0) {
        // Only y is replaced; x and z are read back and written unchanged.
        m_yaw = mathf::Repeat(m_yaw + spin * dt, 360);
        const Vector3 e = t.LocalEulerAngles();
        t.SetLocalEulerAngles({e.x, m_yaw, e.z});
    }
    if (bob != 0) t.SetLocalPosition(m_base + Vector3{0, std::sin(m_phase) * bob, 0});
    // Growth adds up in m_scale, so the pulse swings around the grown size.
    if (grow != 0) m_scale += Vector3::One() * (grow * dt);
    if (pulse != 0 || grow != 0) t.SetLocalScale(m_scale * (1 + std::sin(m_phase) * pulse));
}

} // namespace game
