// Removes its object `time` seconds (scaled) after the object first becomes
// active; 0 removes it at the end of that frame. Code that adds one sets the
// delay through the constructor, since the countdown starts as it is created.
#pragma once

#include "engine/core/Component.h"

namespace game {

class DestroyForTime : public engine::Component {
public:
    float time = 0;

    DestroyForTime() = default;
    explicit DestroyForTime(float seconds) : time(seconds) {}

protected:
    void Awake() override;
};

} // namespace game
