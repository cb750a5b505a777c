/*
 * Keeps a list of voices and mirrors each change on the current back end, so the list decides
 * which voices exist, not the back end. Start adds an entry and returns its id; Stop, StopAll and
 * BeginFrame remove entries and stop the same ids on the back end. BeginFrame has to run once per
 * frame, since positions move forward only there.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

AudioSystem::AudioSystem(AudioSettings settings) : m_channels(settings.channels) {
    // Installed first so that m_backend is usable while a device is pending and after opening one
    // fails.
    m_backend = std::make_unique<NullAudioBackend>();
    if (settings.forceNull) return;
    m_devicePending = true;
    if (!settings.openLater) OpenDevice();
}

void AudioSystem::OpenDevice() {
    if (!m_devicePending) return;
    m_devicePending = false;
    std::string why;
    std::unique_ptr<AudioBackend> device = SdlMixerBackend::Open(m_channels, &why);
    if (!device) {
        Log::Info("audio: no device (", why, "); sound is silent");
        return;
    }
    // Only the old back end forgets the voices; the list stays, so ids that callers hold remain
    // valid across the switch.
    for (const Voice& v : m_voices) m_backend->Stop(v.id);
    m_backend = std::move(device);
    for (const Voice& v : m_voices) {
        // A non-looping voice is not replayed late on the device; its entry just runs out in
        // BeginFrame.
        if (!v.loop) continue;
        if (m_backend->Start(v.start) && v.paused) m_backend->SetPaused(v.id, true);
    }
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : m_backend(std::move(backend)) {
    if (!m_backend) m_backend = std::make_unique<NullAudioBackend>();
}

AudioSystem::~AudioSystem() { StopAll(); }

AudioSystem* AudioSystem::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->GetSystem<AudioSystem>() : nullptr;
}

NullAudioBackend* AudioSystem::NullBackend() const { return dynamic_cast<NullAudioBackend*>(m_backend.get()); }

AudioSystem::Voice* AudioSystem::Find(VoiceId id) {
    auto it = std::find_if(m_voices.begin(), m_voices.end(), [id](const Voice& v) { return v.id == id; });
    return it == m_voices.end() ? nullptr : &*it;
}

const AudioSystem::Voice* AudioSystem::Find(VoiceId id) const { return const_cast<AudioSystem*>(this)->Find(id); }

VoiceId AudioSystem::Start(VoiceStart request, Handle<Component> owner) {
    // Ids count up from 1, which leaves 0 to mean no voice.
    if (!request.clip) return 0;
    request.id = m_nextId++;
    request.volume = std::clamp(request.volume, 0.0f, 1.0f);
    // A voice the back end refuses is still listed and timed below, so callers see it as active
    // for its normal length.
    if (!m_backend->Start(request) && !m_warnedNoChannel) {
        m_warnedNoChannel = true;
        Log::Warning("audio: \"", request.clip->Name(), "\" could not sound on the ", m_backend->Name(),
                     " back end (no free channel?)");
    }
    Voice voice;
    voice.id = request.id;
    voice.clip = request.clip;
    // Remembered separately because an empty handle later on must mean that the owner is gone, not
    // that there never was one.
    voice.hasOwner = static_cast<bool>(owner);
    voice.owner = std::move(owner);
    voice.loop = request.loop;
    voice.length = request.clip->Length();
    voice.start = std::move(request);
    m_voices.push_back(std::move(voice));
    return request.id;
}

void AudioSystem::Stop(VoiceId id) {
    auto it = std::find_if(m_voices.begin(), m_voices.end(), [id](const Voice& v) { return v.id == id; });
    if (it == m_voices.end()) return;
    m_backend->Stop(id);
    m_voices.erase(it);
}

void AudioSystem::SetPaused(VoiceId id, bool paused) {
    Voice* v = Find(id);
    if (!v || v->paused == paused) return;
    v->paused = paused;
    m_backend->SetPaused(id, paused);
}

void AudioSystem::SetVolume(VoiceId id, float volume) {
    Voice* v = Find(id);
    if (!v) return;
    // Stored as well as forwarded, so OpenDevice restarts a loop at its latest volume.
    v->start.volume = std::clamp(volume, 0.0f, 1.0f);
    m_backend->SetVolume(id, v->start.volume);
}

bool AudioSystem::IsActive(VoiceId id) const { return Find(id) != nullptr; }

bool AudioSystem::IsPaused(VoiceId id) const {
    const Voice* v = Find(id);
    return v && v->paused;
}

float AudioSystem::Position(VoiceId id) const {
    const Voice* v = Find(id);
    return v ? static_cast<float>(v->position) : 0.0f;
}

void AudioSystem::StopAll() {
    for (const Voice& v : m_voices) m_backend->Stop(v.id);
    m_voices.clear();
}

void AudioSystem::BeginFrame() {
    const double dt = Time::UnscaledDeltaTime();
    std::erase_if(m_voices, [&](Voice& v) {
        bool ended = v.hasOwner && !v.owner;
        if (!ended && !v.paused) {
            v.position += dt;
            // With a length of 2 s, a voice at 1.9 s advanced by 0.3 s reaches 2.2 s: a loop wraps
            // to 0.2 s, any other voice ends. A loop of zero length is held at 0, as fmod by zero
            // gives NaN.
            if (v.position >= v.length) {
                if (!v.loop)
                    ended = true;
                else
                    v.position = v.length > 0 ? std::fmod(v.position, v.length) : 0.0;
            }
        }
        if (ended) m_backend->Stop(v.id);
        return ended;
    });
}

} // namespace engine
