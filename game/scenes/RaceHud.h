// The race screen's stand-in until the full HUD exists: made with the screen
// (`UICanvas`), it sets up the race (GameCentral::Initialize) and tears it down
// with the scene; Enter starts the race on the grid and restarts it after the
// finish, as the start and results controls will.
#pragma once

#include "engine/core/Component.h"

namespace game {

class RaceHud : public engine::Component {
public:
    // After the finish, Enter restarts only once the riders have wound down.
    static constexpr float RestartDelay = 2.5f;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    double m_gameOverAt = -1;
};

} // namespace game
