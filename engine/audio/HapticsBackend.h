// The patterns of haptic feedback the game asks for, and the interface each
// platform implements to play them (SDL rumble on desktop, the vibrator on Android).
#pragma once

namespace engine {

enum class HapticPattern { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact, RigidImpact, SoftImpact };

const char* HapticPatternName(HapticPattern pattern);

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    // Finds and opens the device; without one, pulses do nothing (never an error).
    virtual void Initialize() = 0;
    virtual void Release() = 0;
    virtual void Play(HapticPattern pattern) = 0;
};

} // namespace engine
