/*
 * Remembers haptic pulses in a bounded queue and counts initialise and release calls, and also
 * defines the pattern names that other back ends can log.
 */
#include "engine/audio/RecordingHapticsBackend.h"

namespace engine {

const char* HapticPatternName(HapticPattern pattern) {
    switch (pattern) {
    case HapticPattern::Selection: return "Selection";
    case HapticPattern::Success: return "Success";
    case HapticPattern::Warning: return "Warning";
    case HapticPattern::Failure: return "Failure";
    case HapticPattern::LightImpact: return "LightImpact";
    case HapticPattern::MediumImpact: return "MediumImpact";
    case HapticPattern::HeavyImpact: return "HeavyImpact";
    case HapticPattern::RigidImpact: return "RigidImpact";
    case HapticPattern::SoftImpact: return "SoftImpact";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

void RecordingHapticsBackend::Initialize() {
    m_initialized = true;
    ++m_initializeCount;
}

void RecordingHapticsBackend::Release() {
    m_initialized = false;
    ++m_releaseCount;
}

// Records whether or not Initialize has run; the 1025th pulse drops the oldest.
void RecordingHapticsBackend::Play(HapticPattern pattern) {
    m_played.push_back(pattern);
    if (m_played.size() > kMaxRecords) m_played.pop_front();
}

} // namespace engine
