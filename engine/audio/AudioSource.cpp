/*
 * Plays one main clip and any number of overlapping one-shots through the current AudioSystem,
 * which owns the voices. The source keeps only voice ids, with 0 meaning no main voice, plus a
 * scale for each one-shot. One-shots that have ended are pruned when the list is next used, not
 * when they end. Volume, mute and pause act on the main voice and the one-shots together, and
 * disabling the source stops them all.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

AudioSystem* AudioSource::FindSystem() const {
    AudioSystem* system = AudioSystem::Current();
    // Static, so the warning appears once for all sources together. Only the two play methods come
    // through here; the others do nothing or give a default when there is no system.
    static bool warned = false;
    if (!system && !warned) {
        warned = true;
        Log::Warning("AudioSource: the runtime has no AudioSystem; sources stay silent");
    }
    return system;
}

VoiceStart AudioSource::Request(std::shared_ptr<AudioClip> clip, bool oneShot, bool loop, float scale) const {
    VoiceStart request;
    request.clip = std::move(clip);
    request.sourceId = InstanceId();
    request.sourceName = GetGameObject().Name();
    request.oneShot = oneShot;
    request.loop = loop;
    request.volume = Effective(scale);
    return request;
}

// Const because the const count query needs it too. Without a system no voice can be active, so
// the whole list is dropped.
void AudioSource::PruneOneShots() const {
    AudioSystem* system = AudioSystem::Current();
    std::erase_if(m_oneShots, [&](const OneShot& s) { return !system || !system->IsActive(s.voice); });
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again leaves it playing. A different clip stops the main voice but not
    // the one-shots, and waits for Play to be heard.
    if (clip == m_clip) return;
    if (m_voice)
        if (AudioSystem* system = AudioSystem::Current()) system->Stop(m_voice);
    m_voice = 0;
    m_clip = std::move(clip);
}

void AudioSource::ApplyVolume() {
    AudioSystem* system = AudioSystem::Current();
    if (!system) return;
    if (m_voice) system->SetVolume(m_voice, Effective(1));
    PruneOneShots();
    // Each one-shot keeps the scale it was started with, so a volume change preserves their
    // relative loudness.
    for (const OneShot& s : m_oneShots) system->SetVolume(s.voice, Effective(s.scale));
}

void AudioSource::SetVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
    m_mute = mute;
    ApplyVolume();
}

// Restarts the clip from the beginning if it is already playing. With no clip set, it still stops
// the old voice and lifts a pause, but starts nothing.
void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource on \"", GetGameObject().Name(), "\": cannot play while disabled or inactive");
        return;
    }
    AudioSystem* system = FindSystem();
    if (!system) return;
    if (m_voice) system->Stop(m_voice);
    m_voice = 0;
    // The pause flag covers the whole source, so clearing it must also resume one-shots held by
    // Pause; UnPause would afterwards return early and leave them paused.
    if (m_paused) {
        m_paused = false;
        PruneOneShots();
        for (const OneShot& s : m_oneShots) system->SetPaused(s.voice, false);
    }
    if (m_clip) m_voice = system->Start(Request(m_clip, false, m_loop, 1), Handle<Component>(this));
}

void AudioSource::Pause() {
    AudioSystem* system = AudioSystem::Current();
    if (!system) return;
    m_paused = true;
    if (m_voice) system->SetPaused(m_voice, true);
    PruneOneShots();
    for (const OneShot& s : m_oneShots) system->SetPaused(s.voice, true);
}

void AudioSource::UnPause() {
    AudioSystem* system = AudioSystem::Current();
    if (!system || !m_paused) return;
    m_paused = false;
    if (m_voice) system->SetPaused(m_voice, false);
    PruneOneShots();
    for (const OneShot& s : m_oneShots) system->SetPaused(s.voice, false);
}

// The ids are cleared even without a system, so no stale voice is addressed later.
void AudioSource::Stop() {
    m_paused = false;
    AudioSystem* system = AudioSystem::Current();
    if (system) {
        if (m_voice) system->Stop(m_voice);
        for (const OneShot& s : m_oneShots) system->Stop(s.voice);
    }
    m_voice = 0;
    m_oneShots.clear();
}

// Reports the main voice only: a paused clip counts as not playing, and one-shots are ignored.
bool AudioSource::IsPlaying() const {
    AudioSystem* system = AudioSystem::Current();
    return system && m_voice && system->IsActive(m_voice) && !system->IsPaused(m_voice);
}

float AudioSource::Time() const {
    AudioSystem* system = AudioSystem::Current();
    return system && m_voice ? system->Position(m_voice) : 0.0f;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Warning("AudioSource on \"", GetGameObject().Name(), "\": PlayOneShot without a clip");
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource on \"", GetGameObject().Name(), "\": cannot play while disabled or inactive");
        return;
    }
    AudioSystem* system = FindSystem();
    if (!system) return;
    PruneOneShots();
    // Negative scales become 0, but values above 1 are kept, so a one-shot may ask for more than
    // the source's volume.
    const float scale = std::max(0.0f, volumeScale);
    VoiceId voice = system->Start(Request(std::move(clip), true, false, scale), Handle<Component>(this));
    // An id of 0 means no voice was started, so there is nothing to track.
    if (voice) m_oneShots.push_back({voice, scale});
}

size_t AudioSource::OneShotCount() const {
    PruneOneShots();
    return m_oneShots.size();
}

// Runs on every enable, not just the first. As OnDisable has stopped everything, the clip starts
// over instead of resuming.
void AudioSource::OnEnable() {
    if (m_playOnAwake && m_clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

} // namespace engine
