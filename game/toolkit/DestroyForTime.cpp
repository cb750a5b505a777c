/*
 * Passes the object and its delay to the engine's Destroy on waking.
 */
#include "game/toolkit/DestroyForTime.h"

#include "engine/core/GameObject.h"

namespace game {

void DestroyForTime::Awake() { engine::Destroy(&GetGameObject(), time); }

} // namespace game
