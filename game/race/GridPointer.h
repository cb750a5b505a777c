// The marker over the player's rider on the grid: a bobbing arrow that stands
// above the helmet and faces the camera, so a first-time player sees which of
// the six bikes is theirs. Shown only while the race is in Preparation.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class GridPointer : public engine::Component {
public:
    static constexpr float Height = 2.55f; // above the rider's node: clear of the helmet
    static constexpr float Bob = 0.12f;    // up and down, world units
    static constexpr float BobRate = 1.4f; // bobs a second

    // The arrow's node (a child with the mesh); this node stays put and keeps updating.
    engine::Handle<engine::GameObject> Arrow;

protected:
    void LateUpdate() override;
};

// Builds the pointer under `rider` (the human's node).
engine::GameObject* AddGridPointer(engine::GameObject& rider);

} // namespace game
