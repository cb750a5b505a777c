/*
 * Builds a race that is stepped by hand in fixed 1/60 s frames. The constructor clears the static
 * race and sound state, adds the systems, registers whatever content is lacking, and loads the
 * scene last. The destructor clears the same statics but unregisters no content, which is why each
 * registration is guarded by a Has check.
 */
#include "game/autoplay/HeadlessRace.h"

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTemplates.h"
#include "game/content/dialogs/DialogPictures.h"
#include "game/content/progress/ProgressPictures.h"
#include "game/progress/ProgressUiTypes.h"
#include "game/screens/ScreenTypes.h"
#include "game/toolkit/ToolkitUiTypes.h"
#include "game/audio/SoundEmitter.h"
#include "game/content/equipment/EquipmentContent.h"
#include "game/content/land/LandContent.h"
#include "game/race/GameCentral.h"
#include "game/scenes/RaceScene.h"

namespace game {

using namespace engine;

void HeadlessRace::RegisterSilentClips() {
    for (const char* name : {"MusicBG", "MusicBG_Light", "MusicBG_Heavy", "speedup", "addpropbuff", "adddebuffbubble",
                             "adddebuffretard", "colliderenter", "button"}) {
        const std::string resource = std::string("AudioClips/") + name;
        // A clip already registered under this name is kept, so silence does not replace it.
        if (!Resources::Has<AudioClip>(resource))
            Resources::Register<AudioClip>(resource, std::make_shared<AudioClip>(name, std::vector<float>(441, 0.0f)));
    }
}

HeadlessRace::HeadlessRace(std::uint64_t seed, bool withUi)
    : m_input(std::make_shared<InputSystem>()),
      m_audio(std::make_shared<AudioSystem>(AudioSettings{.forceNull = true})),
      m_physics(std::make_shared<PhysicsWorld>()) {
    GameCentral::Reset();
    SoundEmitter::Reset();
    m_runtime.AddSystem(m_input);
    if (withUi) m_runtime.AddSystem(std::make_shared<UiSystem>());
    m_runtime.AddSystem(m_physics);
    m_runtime.AddSystem(m_audio);
    if (!Resources::HasPrefab("Character/Character_0")) RegisterRaceContent();
    if (!Resources::HasPrefab("Land/City0")) RegisterLandContent();
    if (!Resources::HasPrefab("Equips/prefabMotorbikeBody_0")) RegisterEquipmentContent();
    RegisterSilentClips();
    // The race screen and its pop-ups, as the game has them: the autopilot taps their buttons.
    if (withUi && !Resources::HasPrefab("UICanvas")) {
        RegisterDialogPictures();
        RegisterToolkitUiTypes();
        RegisterScreenTypes();
        RegisterProgressPictures();
        RegisterProgressUiTypes();
        UiTemplates::RegisterAll();
    }
    // Seeded after the registrations, which a later instance may skip, so random draws made there
    // cannot change what the scene starts from.
    Random::Seed(seed);
    m_runtime.RegisterScene(kRaceSceneIndex, "Race", BuildRaceScene);
    m_runtime.LoadScene(kRaceSceneIndex);
}

HeadlessRace::~HeadlessRace() {
    // Runs before the resets: left to the member destructors, the objects would go only after the
    // statics had been cleared.
    m_runtime.DestroyAll();
    GameCentral::Reset();
    SoundEmitter::Reset();
}

bool HeadlessRace::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Frame();
    }
    // Sees the effect of the last frame; with maxFrames at 0 it is the only check.
    return done();
}

void HeadlessRace::RunSeconds(float seconds) {
    // Rounds to the nearest frame: 0.33 s is 19.8 frames, plus 0.5 gives 20.3, cut to 20.
    const int frames = static_cast<int>(seconds / FrameTime + 0.5f);
    for (int i = 0; i < frames; ++i) Frame();
}

} // namespace game
