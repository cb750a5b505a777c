// The menu's turning showcase bike: the player's motorbike as the race builds
// it from the equipped items, rebuilt whenever the equipment screen closes. An
// empty body slot shows body 0, so the turntable is never bare.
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

    // The body model on show; empty until the first build.
    engine::Handle<engine::GameObject> BodyModel;

    void Rebuild();

protected:
    // Built on the first frame rather than with the scene: the inventory loads in
    // a start hook after the first scene is built.
    void Start() override;

private:
    engine::Subscription m_updateEquipsModels;
};

} // namespace game
