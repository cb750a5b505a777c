// What AudioSystem asks of a sound output: start, stop, pause and set the volume
// of voices. The system keeps the playback clock itself, so every back end (device
// or null) agrees on when a voice ends. Read AudioSystem.h next.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// One sounding clip; never reused within a system.
using VoiceId = std::uint64_t;

struct VoiceStart {
    VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;
    std::uint64_t sourceId = 0; // instance id of the AudioSource that asked
    std::string sourceName;     // its object's name, for records and logs
    bool oneShot = false;
    bool loop = false;
    float volume = 1; // mute and the one-shot scale already applied
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    // False when the voice cannot sound (say, no free channel); the system keeps its clock anyway.
    [[nodiscard]] virtual bool Start(const VoiceStart& voice) = 0;
    // Unknown ids are ignored by every call below.
    virtual void Stop(VoiceId id) = 0;
    virtual void SetPaused(VoiceId id, bool paused) = 0;
    virtual void SetVolume(VoiceId id, float volume) = 0;
};

} // namespace engine
