// The flat ground the riders' bodies rest on: follows the human rider along z.
#pragma once

#include "engine/core/Component.h"

namespace game {

class LandCollider : public engine::Component {
protected:
    void Update() override;
};

} // namespace game
