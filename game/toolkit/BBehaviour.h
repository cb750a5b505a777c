// Base of the procedural motion components: their per-frame step, BStep, runs
// only while the shared switch canUpdate is set, so clearing it freezes every
// running rotation, parabola, shake and swing where it is. The eased tweens of
// BTool do not derive from it and keep running.
#pragma once

#include "engine/core/Component.h"

namespace game {

class BBehaviour : public engine::Component {
public:
    static inline bool canUpdate = true;

protected:
    virtual void BStep() {}

    void Update() final {
        if (canUpdate) BStep();
    }
};

} // namespace game
