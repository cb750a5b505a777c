// The persistent object "GameDrive" that gives static code (GameCentral) a
// per-frame call: every frame it raises ActionUpdate.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace game {

class GameDrive : public engine::Component {
public:
    // The one live driver; reads empty once its object is gone.
    static engine::Handle<GameDrive> instance;

    // Called once per frame, in subscription order.
    engine::Event<> ActionUpdate;

    // The live driver, made on first use (and again after it was destroyed) as a
    // persistent object named "GameDrive". Null only when no runtime exists.
    static GameDrive* Instance();

protected:
    void Update() override;
};

} // namespace game
