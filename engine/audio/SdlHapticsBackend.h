// Desktop haptics: SDL rumble on the first haptic device (a game pad). Without
// one it says so once at info level and pulses do nothing.
#pragma once

#include <cstdint>

#include "engine/audio/HapticsBackend.h"

struct _SDL_Haptic;

namespace engine {

class SdlHapticsBackend final : public HapticsBackend {
public:
    struct Pulse {
        float strength;            // 0..1
        std::uint32_t milliseconds;
    };

    SdlHapticsBackend() = default;
    ~SdlHapticsBackend() override;
    SdlHapticsBackend(const SdlHapticsBackend&) = delete;
    SdlHapticsBackend& operator=(const SdlHapticsBackend&) = delete;

    void Initialize() override;
    void Release() override;
    void Play(HapticPattern pattern) override;

    bool HasDevice() const { return m_device != nullptr; }
    // How each pattern feels as a single rumble.
    static Pulse PulseFor(HapticPattern pattern);

private:
    void NoDevice(const char* why);

    _SDL_Haptic* m_device = nullptr;
    bool m_subsystem = false;
    bool m_toldNoDevice = false;
};

} // namespace engine
