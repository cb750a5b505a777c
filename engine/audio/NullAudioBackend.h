// Silent back end for headless runs and tests: it records every voice started and
// keeps the state of those still sounding, so tests can assert on what was played.
#pragma once

#include <deque>
#include <map>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
public:
    struct Record {
        VoiceId id = 0;
        std::string clip;
        std::uint64_t sourceId = 0;
        std::string sourceName;
        bool oneShot = false;
        float volume = 1;
        bool loop = false;
    };
    struct VoiceState {
        Record start;
        float volume = 1; // current, after SetVolume
        bool paused = false;
    };

    // Only the newest records are kept, so a long headless run stays small.
    static constexpr size_t kMaxRecords = 4096;

    const char* Name() const override { return "null"; }
    [[nodiscard]] bool Start(const VoiceStart& voice) override;
    void Stop(VoiceId id) override;
    void SetPaused(VoiceId id, bool paused) override;
    void SetVolume(VoiceId id, float volume) override;

    // Every start, oldest first.
    const std::deque<Record>& Plays() const { return m_plays; }
    size_t CountPlays(const std::string& clip) const;
    // Voices started and not stopped yet (paused ones included), by id.
    const std::map<VoiceId, VoiceState>& Voices() const { return m_voices; }
    const VoiceState* Voice(VoiceId id) const;
    void ClearRecords() { m_plays.clear(); }

private:
    std::deque<Record> m_plays;
    std::map<VoiceId, VoiceState> m_voices;
};

} // namespace engine
