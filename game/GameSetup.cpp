#include "game/GameSetup.h"

#include "engine/core/Runtime.h"
#include "game/scenes/MenuScene.h"

namespace game {

namespace {
GameOptions g_options;
}

const GameOptions& Options() { return g_options; }

void RegisterGame(engine::Runtime& runtime, const GameOptions& options) {
    g_options = options;
    runtime.RegisterScene(kMenuSceneIndex, "Menu", BuildMenuScene);
}

} // namespace game
