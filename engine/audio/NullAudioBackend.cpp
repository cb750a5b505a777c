/*
 * Makes no sound and keeps two views of what was started: a bounded history of starts, and a map
 * of voices that lasts until Stop. Pausing and volume changes touch only the map, so the history
 * shows each voice as it was asked for.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>

namespace engine {

bool NullAudioBackend::Start(const VoiceStart& voice) {
    // Filled by position, so the order must match the members of Record.
    Record record{voice.id,      voice.clip ? voice.clip->Name() : std::string{}, voice.sourceId, voice.sourceName,
                  voice.oneShot, voice.volume,                                     voice.loop};
    m_plays.push_back(record);
    // The 4097th start pushes out the oldest record; its voice stays in the map.
    if (m_plays.size() > kMaxRecords) m_plays.pop_front();
    m_voices[voice.id] = VoiceState{record, voice.volume, false};
    return true;
}

void NullAudioBackend::Stop(VoiceId id) { m_voices.erase(id); }

void NullAudioBackend::SetPaused(VoiceId id, bool paused) {
    if (auto it = m_voices.find(id); it != m_voices.end()) it->second.paused = paused;
}

void NullAudioBackend::SetVolume(VoiceId id, float volume) {
    if (auto it = m_voices.find(id); it != m_voices.end()) it->second.volume = volume;
}

size_t NullAudioBackend::CountPlays(const std::string& clip) const {
    return static_cast<size_t>(std::count_if(m_plays.begin(), m_plays.end(), [&](const Record& r) { return r.clip == clip; }));
}

const NullAudioBackend::VoiceState* NullAudioBackend::Voice(VoiceId id) const {
    auto it = m_voices.find(id);
    return it == m_voices.end() ? nullptr : &it->second;
}

} // namespace engine
