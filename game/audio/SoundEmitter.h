// The one way the game plays background music, sound effects by clip name and
// haptic pulses, each behind an on/off switch the settings screen toggles.
// Clips come from the resources under "AudioClips/"; the two players live on
// persistent objects made on first use and made again if they are destroyed.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/HapticsBackend.h"
#include "engine/core/Object.h"

namespace engine {
class Runtime;
}

namespace game {

class SoundEmitter {
public:
    // The switches live for the run only: every launch starts with all three on.
    static bool IsPlayMusicBackground;
    static bool IsPlayAudioClipSound;
    static bool IsVibration;

    // The music player on "AudioSourceMusicBackground" (looping, volume 0.3) and the
    // effects player on "AudioSourceAudioClipSound"; null only without a runtime.
    static engine::AudioSource* AS_MusicBackground();
    static engine::AudioSource* AS_AudioClipSound();

    // The start-up call: PlayMusicBackground(true).
    static void PlayMusicBackground();
    // False pauses; true (music on) gives the player "MusicBG" when it has no clip
    // and plays it unless it is playing already, resuming a paused clip.
    static void PlayMusicBackground(bool play);
    // Music on: the named loop replaces the player's clip and plays from the start.
    static void PlayMusicBackground(const std::string& name);
    // Keeps string literals away from the bool overload.
    static void PlayMusicBackground(const char* name) { PlayMusicBackground(std::string(name)); }
    static void StopMusicBackground();

    // Effects on: fires the clip once on the effects player (one-shots overlap).
    static void PlayAudioClipSound(const std::string& clipName);
    static void PlayAudioClipSound(std::shared_ptr<engine::AudioClip> audioClip);
    // Effects on: fires "AudioClips/AudioWater", loaded on first use and kept.
    static void PlayButtonWaterSound();

    // Vibration on: the heavy-impact pulse, whatever kind is asked for.
    static void Haptic(engine::HapticPattern ht);

    // Back to launch state: switches on, players and the water clip forgotten (tests).
    static void Reset();

private:
    static engine::Handle<engine::AudioSource> as_MusicBackground;
    static engine::Handle<engine::AudioSource> as_AudioClipSound;
    static std::shared_ptr<engine::AudioClip> AC_WaterSound;
};

// Starts the menu music once, after the first scene has loaded, in the frame after
// its first (so the first frame is not held back by loading the music).
void RegisterSoundStartHook(engine::Runtime& runtime);

} // namespace game
