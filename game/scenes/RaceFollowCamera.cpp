/*
 * Follows the player's transform with an eased height and a fixed pitch, standing still while
 * there is no player.
 */
#include "game/scenes/RaceFollowCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/race/GameCentral.h"

namespace game {

using namespace engine;

void RaceFollowCamera::LateUpdate() {
    Transform* target = GameCentral::GetPlayerTransform();
    if (!target) return;
    const Vector3 p = target->Position();
    if (!m_placed) m_height = p.y;
    m_placed = true;
    // At 4 per second, a 0.02 s frame closes 8% of the gap; the clamp stops a long frame from
    // overshooting.
    m_height += (p.y - m_height) * mathf::Clamp01(heightFollow * Time::DeltaTime());
    GetTransform().SetPosition({p.x * 0.6f + offset.x, m_height + offset.y, p.z + offset.z});
    GetTransform().SetEulerAngles({pitch, 0, 0});
}

} // namespace game
