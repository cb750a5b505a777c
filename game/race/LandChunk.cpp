/*
 * Derives this chunk's angle from the trailed one each frame, once StartRotate has been called.
 */
#include "game/race/LandChunk.h"

#include "game/race/GameCentral.h"
#include "game/race/SceneControl.h"

namespace game {

void LandChunk::StartRotate(engine::GameObject* focusNode) {
    focus = focusNode;
    check = true;
}

void LandChunk::Update() {
    if (!check) return;
    engine::GameObject* target = focus.Get();
    if (!target || !target->IsAlive()) {
        check = false;
        engine::Destroy(&GetGameObject());
        return;
    }
    engine::Transform& t = GetTransform();
    t.SetPosition({0, -SceneControl::LANDRADIUS, GameCentral::GetPlayerDistance()});
    // A trailed chunk at 10 degrees puts this one at 10 - 22.5 = -12.5.
    t.SetLocalEulerAngles({target->GetTransform().LocalEulerAngles().x - SceneControl::LANDANGLE, 0, 0});
}

} // namespace game
