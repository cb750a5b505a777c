// A land chunk that trails another one a chunk's angle behind it, on the drum
// axis under the human rider; it removes itself once the chunk it trails is gone.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class LandChunk : public engine::Component {
public:
    engine::Handle<engine::GameObject> focus;
    bool check = false;

    void StartRotate(engine::GameObject* focusNode);

protected:
    void Update() override;
};

} // namespace game
