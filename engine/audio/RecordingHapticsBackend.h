// Haptics test double and headless default: remembers the patterns played.
#pragma once

#include <cstddef>
#include <deque>

#include "engine/audio/HapticsBackend.h"

namespace engine {

class RecordingHapticsBackend final : public HapticsBackend {
public:
    // Only the newest pulses are kept, so a long headless run stays small.
    static constexpr size_t kMaxRecords = 1024;

    void Initialize() override;
    void Release() override;
    void Play(HapticPattern pattern) override;

    const std::deque<HapticPattern>& Played() const { return m_played; }
    bool Initialized() const { return m_initialized; }
    int InitializeCount() const { return m_initializeCount; }
    int ReleaseCount() const { return m_releaseCount; }
    void Clear() { m_played.clear(); }

private:
    std::deque<HapticPattern> m_played;
    bool m_initialized = false;
    int m_initializeCount = 0;
    int m_releaseCount = 0;
};

} // namespace engine
