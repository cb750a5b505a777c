/*
 * Ties the race's set-up and teardown to this component's life, and turns Enter into a start or a
 * restart depending on the game state.
 */
#include "game/scenes/RaceHud.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/race/GameCentral.h"

namespace game {

using namespace engine;

void RaceHud::Awake() { GameCentral::Initialize(); }

void RaceHud::OnDestroy() { GameCentral::Stop(); }

void RaceHud::Update() {
    const GameState state = GameCentral::CurrentGameState();
    // -1 means no finish is being timed; leaving GameOver resets it, so the next finish waits its
    // full 2.5 s.
    if (state != GameState::GameOver)
        m_gameOverAt = -1;
    else if (m_gameOverAt < 0)
        m_gameOverAt = Time::Now();
    if (!Input::GetKeyDown(Key::Enter)) return;
    if (state == GameState::Preparation)
        GameCentral::StartSpeedGame();
    else if (state == GameState::GameOver && Time::Now() - m_gameOverAt >= RestartDelay)
        GameCentral::Restart();
}

} // namespace game
