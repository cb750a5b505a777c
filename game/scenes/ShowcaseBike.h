// The menu's turning showcase bike: the player's motorbike as the race builds
// it from the equipped items, with the player's rider seated on it as in the
// race, rebuilt whenever the equipment screen closes. An empty body slot shows
// body 0, so the turntable is never bare. The rider holds its seated pose
// without an animator, so the idle menu costs nothing more per frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class ShowcaseBike : public engine::Component {
public:
    static constexpr int kFallbackBody = 0;
    // The human rider's model, as the race's player 0 wears it.
    static constexpr const char* kRiderPrefab = "Character/Character_0";

    // The body model on show; empty until the first build.
    engine::Handle<engine::GameObject> BodyModel;
    // The rider on it; empty when its model is missing (the bike shows alone).
    engine::Handle<engine::GameObject> RiderModel;

    void Rebuild();

protected:
    // Built on the first frame rather than with the scene: the inventory loads in
    // a start hook after the first scene is built.
    void Start() override;

private:
    void PlaceRider();

    engine::Subscription m_updateEquipsModels;
};

} // namespace game
