// The menu's race button handler: loads the race scene.
#pragma once

#include "engine/core/Component.h"

namespace game {

class MainUI : public engine::Component {
public:
    static constexpr int kRaceSceneIndex = 1;

    void StartSpeed();
};

} // namespace game
