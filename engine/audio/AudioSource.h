// A component that plays clips through the current AudioSystem. Play starts the
// source's clip from the beginning; Pause keeps the position and UnPause resumes
// from it; PlayOneShot layers extra voices that overlap whatever plays. Disabling
// or destroying the source stops everything it plays.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    const std::shared_ptr<AudioClip>& Clip() const { return m_clip; }
    // A different clip stops the one playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    bool Loop() const { return m_loop; }
    // Read by Play; a voice already sounding keeps the setting it started with.
    void SetLoop(bool loop) { m_loop = loop; }
    float Volume() const { return m_volume; }
    // Clamped to 0..1; applies at once to everything the source plays.
    void SetVolume(float volume);
    bool Mute() const { return m_mute; }
    void SetMute(bool mute);
    bool PlayOnAwake() const { return m_playOnAwake; }
    // When set, the clip plays each time the source becomes enabled (the first time included).
    void SetPlayOnAwake(bool playOnAwake) { m_playOnAwake = playOnAwake; }

    // From the start, even after Pause; restarts a clip already playing.
    void Play();
    // The clip and the one-shots hold their place.
    void Pause();
    void UnPause();
    // The clip and every one-shot stop; Time goes back to 0.
    void Stop();
    // The source's clip sounds (started, not paused, not ended). One-shots do not count.
    bool IsPlaying() const;
    // Seconds into the source's clip; kept while paused, 0 when stopped.
    float Time() const;

    // Plays `clip` once on top of anything else, at Volume() * volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
    // One-shots still sounding.
    size_t OneShotCount() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    AudioSystem* FindSystem() const;
    VoiceStart Request(std::shared_ptr<AudioClip> clip, bool oneShot, bool loop, float scale) const;
    float Effective(float scale) const { return m_mute ? 0.0f : m_volume * scale; }
    void PruneOneShots() const;
    void ApplyVolume();

    std::shared_ptr<AudioClip> m_clip;
    bool m_loop = false;
    float m_volume = 1;
    bool m_mute = false;
    bool m_playOnAwake = false;
    bool m_paused = false;
    VoiceId m_voice = 0;
    mutable std::vector<OneShot> m_oneShots;
};

} // namespace engine
