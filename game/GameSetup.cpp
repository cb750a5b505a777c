/*
 * Stores the run's options, then registers the game's content, UI types, scenes and start hooks
 * with the engine in one pass. RegisterGame is the only writer of the stored options, and
 * Options() hands them out by reference to the rest of the game.
 */
#include "game/GameSetup.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "game/ads/AdvertisingAndAnalytics.h"
#include "game/ads/UmengControl.h"
#include "game/audio/SoundEmitter.h"
#include "game/content/audio/AudioContent.h"
#include "game/content/dialogs/DialogPictures.h"
#include "game/content/equipment/EquipmentContent.h"
#include "game/content/land/LandContent.h"
#include "game/content/progress/ProgressPictures.h"
#include "game/equipment/EquipmentUiTypes.h"
#include "game/equipment/ReadWriteEquipsData.h"
#include "game/progress/ProgressUiTypes.h"
#include "game/progress/UIDaySign.h"
#include "game/scenes/DesktopKeys.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/RaceScene.h"
#include "game/screens/ScreenTypes.h"
#include "game/toolkit/ToolkitUiTypes.h"

namespace game {

namespace {
// Holds the GameOptions defaults until RegisterGame runs, so an earlier Options() call sees those.
GameOptions g_options;
}

const GameOptions& Options() { return g_options; }

void RegisterGame(engine::Runtime& runtime, const GameOptions& options) {
    // Copied before any registration, so code reached from the calls below that asks Options()
    // gets this run's values.
    g_options = options;
    // Nothing a headless run makes is drawn: the camera's lens clearance and the riders' poses are left out.
    runtime.SetUnseen(options.headless);
    // Without a device nothing ever reads a clip's samples: the clips are registered by length.
    const auto* audio = runtime.GetSystem<engine::AudioSystem>();
    // The audio system may be null; that counts as having no device, and the && keeps the pointer
    // from being used.
    RegisterAudioContent(audio && audio->DeviceExpected());
    RegisterDialogPictures();
    RegisterToolkitUiTypes();
    RegisterScreenTypes();
    RegisterProgressPictures();
    RegisterProgressUiTypes();
    RegisterRaceContent();
    RegisterLandContent();
    RegisterEquipmentContent();
    RegisterEquipmentUiTypes();
    RegisterMenuContent();
    runtime.RegisterScene(kMenuSceneIndex, "Menu", BuildMenuScene);
    RegisterDesktopKeys(runtime);
    runtime.RegisterScene(kRaceSceneIndex, "Race", BuildRaceScene);
    RegisterSoundStartHook(runtime);
    ReadWriteEquipsData::RegisterStartHook(runtime);
    UIDaySign::RegisterStartHook(runtime);
    runtime.AddStartHook(AdvertisingAndAnalytics::InitAdvertising);
    UmengControl::RegisterStartHook(runtime);
}

} // namespace game
