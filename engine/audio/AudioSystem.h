// The sound module: owns the output back end and the clock of every voice, so a
// non-looping voice ends after its clip's length of unscaled frame time whether a
// device plays it or not. AudioSource components talk to it; read AudioSource.h.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace engine {

class Component;
class NullAudioBackend;

struct AudioSettings {
    bool forceNull = false; // never open a device (headless runs, tests)
    int channels = 32;      // voices that can sound at once on a device
    // The device opens at OpenDevice, not in the constructor: the game opens it after
    // its first frame, which then waits neither for the mixer's libraries nor the device.
    bool openLater = false;
};

class AudioSystem final : public System {
public:
    // Opens the SDL mixer when a device is there, else uses the null back end (one info line).
    explicit AudioSystem(AudioSettings settings = {});
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    // The current runtime's audio system; null when there is none.
    static AudioSystem* Current();

    AudioBackend& Backend() const { return *m_backend; }
    // Null unless the null back end is in use.
    NullAudioBackend* NullBackend() const;
    bool UsingDevice() const { return NullBackend() == nullptr; }
    // A device is in use or still to be opened (openLater).
    bool DeviceExpected() const { return UsingDevice() || m_devicePending; }
    // Opens the device put off by openLater (once; later calls do nothing). Voices
    // started before it were silent: the looping ones (music) sound from here on,
    // from their start; without a device sound stays silent (one info line).
    void OpenDevice();

    // Starts a voice (the request's id is filled in); `owner` going away stops it.
    VoiceId Start(VoiceStart request, Handle<Component> owner = {});
    void Stop(VoiceId id);
    void SetPaused(VoiceId id, bool paused);
    void SetVolume(VoiceId id, float volume);
    // Started, not stopped and not run to its end; paused voices count.
    bool IsActive(VoiceId id) const;
    bool IsPaused(VoiceId id) const;
    // Seconds into the clip (wrapped for loops); 0 when the voice is not active.
    float Position(VoiceId id) const;
    size_t ActiveVoiceCount() const { return m_voices.size(); }
    void StopAll();

    // Advances the voices by the unscaled frame time and ends finished ones.
    void BeginFrame() override;

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        Handle<Component> owner;
        bool hasOwner = false;
        bool loop = false;
        bool paused = false;
        double position = 0;
        double length = 0;
        VoiceStart start; // as asked, with the volume kept current
    };
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;

    std::unique_ptr<AudioBackend> m_backend;
    std::vector<Voice> m_voices;
    VoiceId m_nextId = 1;
    bool m_warnedNoChannel = false;
    bool m_devicePending = false;
    int m_channels = 32;
};

} // namespace engine
