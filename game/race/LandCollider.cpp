/*
 * Keeps the ground at the human rider's z, and leaves it in place while there is none.
 */
#include "game/race/LandCollider.h"

#include "engine/core/GameObject.h"
#include "game/race/GameCentral.h"

namespace game {

void LandCollider::Update() {
    if (!GameCentral::GetPlayerTransform()) return;
    GetTransform().SetPosition({0, 0, GameCentral::GetPlayerDistance()});
}

} // namespace game
