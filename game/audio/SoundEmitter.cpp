/*
 * Plays music, effects and haptics through static state shared by the whole game. Two handles
 * remember the music and effects players; the accessors return a live one, else find the object by
 * name, else make it, and the play methods go through them instead of using the handles directly.
 * The switches are read at the moment of a play call, so turning one off does not by itself stop a
 * sound that is already playing. At start-up a short-lived component begins the menu music.
 */
#include "game/audio/SoundEmitter.h"

#include "engine/audio/Haptics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"

namespace game {

bool SoundEmitter::IsPlayMusicBackground = true;
bool SoundEmitter::IsPlayAudioClipSound = true;
bool SoundEmitter::IsVibration = true;
// Handles rather than owning pointers: the players belong to their game objects and can disappear,
// so each use goes through Live.
engine::Handle<engine::AudioSource> SoundEmitter::as_MusicBackground;
engine::Handle<engine::AudioSource> SoundEmitter::as_AudioClipSound;
std::shared_ptr<engine::AudioClip> SoundEmitter::AC_WaterSound;

namespace {

constexpr const char* kMusicObject = "AudioSourceMusicBackground";
constexpr const char* kEffectsObject = "AudioSourceAudioClipSound";
constexpr const char* kClipPrefix = "AudioClips/";
constexpr const char* kDefaultMusic = "MusicBG";
constexpr const char* kWaterClip = "AudioWater";
constexpr float kMusicVolume = 0.3f;

// A player whose object is being destroyed counts as gone, even before the frame ends.
engine::AudioSource* Live(const engine::Handle<engine::AudioSource>& handle) {
    // Three ways to be gone: the handle no longer resolves, the component is dying, or its object
    // is.
    engine::AudioSource* source = handle.Get();
    if (!source || !source->IsAlive() || !source->GetGameObject().IsAlive()) return nullptr;
    return source;
}

// A player object left from before (say, after Reset) is used again rather than doubled.
engine::AudioSource* FindPlayer(const char* objectName) {
    engine::GameObject* object = engine::GameObject::Find(objectName);
    return object ? object->GetComponent<engine::AudioSource>() : nullptr;
}

engine::AudioSource* MakePlayer(const char* objectName) {
    engine::GameObject* object = engine::GameObject::Create(objectName);
    if (!object) return nullptr;
    // Keeps the player's object when scenes change, so that sound does not stop with the scene.
    object->MarkPersistent();
    return object->AddComponent<engine::AudioSource>();
}

std::shared_ptr<engine::AudioClip> LoadClip(const std::string& name) {
    return engine::Resources::Load<engine::AudioClip>(kClipPrefix + name);
}

} // namespace

engine::AudioSource* SoundEmitter::AS_MusicBackground() {
    if (engine::AudioSource* source = Live(as_MusicBackground)) return source;
    if (engine::AudioSource* found = FindPlayer(kMusicObject)) {
        // A player found by name keeps the loop and volume it already has; the set-up below is
        // only for a new one.
        as_MusicBackground = found;
        return found;
    }
    engine::AudioSource* source = MakePlayer(kMusicObject);
    if (!source) return nullptr;
    source->SetLoop(true);
    source->SetPlayOnAwake(false);
    source->SetVolume(kMusicVolume);
    as_MusicBackground = source;
    return source;
}

engine::AudioSource* SoundEmitter::AS_AudioClipSound() {
    if (engine::AudioSource* source = Live(as_AudioClipSound)) return source;
    if (engine::AudioSource* found = FindPlayer(kEffectsObject)) {
        as_AudioClipSound = found;
        return found;
    }
    engine::AudioSource* source = MakePlayer(kEffectsObject);
    // Stored even when null, which Live treats as no player, so the next call tries again.
    as_AudioClipSound = source;
    return source;
}

void SoundEmitter::PlayMusicBackground() { PlayMusicBackground(true); }

void SoundEmitter::PlayMusicBackground(bool play) {
    if (!play) {
        // Pausing ignores the switch, so music can still be silenced after the switch has been
        // turned off.
        if (engine::AudioSource* music = AS_MusicBackground()) music->Pause();
        return;
    }
    if (!IsPlayMusicBackground) return;
    engine::AudioSource* music = AS_MusicBackground();
    if (!music) return;
    // Only an empty player gets the default loop; a clip set by name earlier stays and is resumed.
    if (!music->Clip()) music->SetClip(LoadClip(kDefaultMusic));
    // The clip is tested again because the load above may have given none.
    if (!music->Clip() || music->IsPlaying()) return;
    // UnPause resumes a paused clip where it stopped; anything else starts from the top.
    music->UnPause();
    if (!music->IsPlaying()) music->Play();
}

void SoundEmitter::PlayMusicBackground(const std::string& name) {
    if (!IsPlayMusicBackground) return;
    engine::AudioSource* music = AS_MusicBackground();
    if (!music) return;
    // A missing clip (the loader's warning names it) still replaces the old one, so no
    // music plays; a later resume brings back the menu loop.
    music->SetClip(LoadClip(name));
    music->Play();
}

void SoundEmitter::StopMusicBackground() {
    if (engine::AudioSource* music = AS_MusicBackground()) music->Stop();
}

void SoundEmitter::PlayAudioClipSound(const std::string& clipName) {
    // Tested here as well as in the overload below, so that no clip is loaded while effects are
    // off.
    if (!IsPlayAudioClipSound) return;
    PlayAudioClipSound(LoadClip(clipName));
}

void SoundEmitter::PlayAudioClipSound(std::shared_ptr<engine::AudioClip> audioClip) {
    // A null clip, such as one that failed to load, is dropped before the player is looked up or
    // made.
    if (!IsPlayAudioClipSound || !audioClip) return;
    if (engine::AudioSource* effects = AS_AudioClipSound()) effects->PlayOneShot(std::move(audioClip));
}

void SoundEmitter::PlayButtonWaterSound() {
    if (!IsPlayAudioClipSound) return;
    // If the load gives null, nothing is kept and the next press tries again.
    if (!AC_WaterSound) AC_WaterSound = LoadClip(kWaterClip);
    PlayAudioClipSound(AC_WaterSound);
}

void SoundEmitter::Haptic(engine::HapticPattern ht) {
    if (!IsVibration) return;
    engine::Haptics::Play(engine::HapticPattern::HeavyImpact);
}

void SoundEmitter::Reset() {
    IsPlayMusicBackground = true;
    IsPlayAudioClipSound = true;
    IsVibration = true;
    // Only the handles are cleared; the player objects stay in the scene, and the next accessor
    // call finds them again by name.
    as_MusicBackground.Reset();
    as_AudioClipSound.Reset();
    AC_WaterSound.reset();
}

namespace {
// Starts the menu loop in the frame after the first: loading and resampling the
// clip takes tens of milliseconds, which would hold the first frame back.
class MenuMusicStarter : public engine::Component {
protected:
    // The first Update only sets the flag; the second starts the music and removes this component.
    void Update() override {
        if (!m_firstFrameSeen) {
            m_firstFrameSeen = true;
            return;
        }
        SoundEmitter::PlayMusicBackground();
        // Destroys the starter alone, not the game object, which still carries the music player.
        engine::Destroy(this);
    }

private:
    bool m_firstFrameSeen = false;
};
} // namespace

void RegisterSoundStartHook(engine::Runtime& runtime) {
    runtime.AddStartHook([] {
        // Asking for the player makes it if needed, and its object then hosts the starter; without
        // a player no menu music is started here.
        if (engine::AudioSource* music = SoundEmitter::AS_MusicBackground())
            music->GetGameObject().AddComponent<MenuMusicStarter>();
    });
}

} // namespace game
