// The whole game in a headless runtime, for the suites that play it through its
// real scenes: a fake app of a given screen size with fresh stores, the systems a
// run needs (input, UI, physics, silent audio), every content set, type and
// template the game registers, and its two scenes. No start hooks run: a suite
// loads the inventory itself when it wants one.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/App.h"
#include "engine/platform/FakeAppServices.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTemplates.h"
#include "game/audio/SoundEmitter.h"
#include "game/autoplay/HeadlessRace.h"
#include "game/content/dialogs/DialogPictures.h"
#include "game/content/equipment/EquipmentContent.h"
#include "game/content/land/LandContent.h"
#include "game/content/progress/ProgressPictures.h"
#include "game/progress/PlayerData.h"
#include "game/progress/ProgressUiTypes.h"
#include "game/race/GameCentral.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/RaceScene.h"
#include "game/screens/ScreenTypes.h"
#include "game/toolkit/ToolkitUiTypes.h"

namespace whole_game_test {

// A fake app of that screen size, empty preferences and fresh race state.
inline void InstallFreshApp(int width, int height) {
    auto services = std::make_unique<engine::FakeAppServices>();
    services->screenWidth = width;
    services->screenHeight = height;
    engine::App::Install(std::move(services));
    engine::Prefs::Install(nullptr);
    game::PlayerData::ResetCache();
    game::GameCentral::Reset();
    game::SoundEmitter::Reset();
}

// The systems and everything the game registers, scenes aside (RegisterScenes).
inline void RegisterGame(engine::Runtime& rt, std::shared_ptr<engine::InputSystem> input) {
    rt.AddSystem(std::move(input));
    rt.AddSystem(std::make_shared<engine::UiSystem>());
    rt.AddSystem(std::make_shared<engine::PhysicsWorld>());
    rt.AddSystem(std::make_shared<engine::AudioSystem>(engine::AudioSettings{.forceNull = true}));
    game::HeadlessRace::RegisterSilentClips();
    game::RegisterDialogPictures();
    game::RegisterToolkitUiTypes();
    game::RegisterScreenTypes();
    game::RegisterProgressPictures();
    game::RegisterProgressUiTypes();
    game::RegisterRaceContent();
    game::RegisterLandContent();
    game::RegisterEquipmentContent();
    game::RegisterMenuContent();
    engine::UiTemplates::RegisterAll();
}

inline void RegisterScenes(engine::Runtime& rt, std::function<void()> buildMenu = game::BuildMenuScene) {
    rt.RegisterScene(game::kMenuSceneIndex, "Menu", std::move(buildMenu));
    rt.RegisterScene(game::kRaceSceneIndex, "Race", game::BuildRaceScene);
}

// Everything InstallFreshApp and RegisterGame left behind, after the runtime's objects.
inline void ClearGame(engine::Runtime& rt) {
    rt.DestroyAll();
    game::GameCentral::Reset();
    game::SoundEmitter::Reset();
    engine::Resources::Clear();
    game::PlayerData::ResetCache();
    engine::Prefs::Install(nullptr);
    engine::App::Install(nullptr);
}

} // namespace whole_game_test
