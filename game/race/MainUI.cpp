/*
 * Loads the race scene by index, and does nothing without a runtime.
 */
#include "game/race/MainUI.h"

#include "engine/core/Runtime.h"

namespace game {

void MainUI::StartSpeed() {
    if (engine::Runtime* runtime = engine::Runtime::Current()) runtime->LoadScene(kRaceSceneIndex);
}

} // namespace game
