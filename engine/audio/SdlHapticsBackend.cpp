/*
 * Turns each haptic pattern into one SDL rumble of a set strength and length. Initialize must find
 * a device before Play has any effect, and Release undoes it so that Initialize can run again.
 * m_device is set only once rumble is ready, so Play needs no other check.
 */
#include "engine/audio/SdlHapticsBackend.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

SdlHapticsBackend::~SdlHapticsBackend() { Release(); }

SdlHapticsBackend::Pulse SdlHapticsBackend::PulseFor(HapticPattern pattern) {
    switch (pattern) {
    case HapticPattern::Selection: return {0.25f, 15};
    case HapticPattern::Success: return {0.5f, 60};
    case HapticPattern::Warning: return {0.7f, 90};
    case HapticPattern::Failure: return {1.0f, 140};
    case HapticPattern::LightImpact: return {0.35f, 25};
    case HapticPattern::MediumImpact: return {0.6f, 35};
    case HapticPattern::HeavyImpact: return {0.9f, 50};
    case HapticPattern::RigidImpact: return {1.0f, 20};
    case HapticPattern::SoftImpact: return {0.4f, 45};
    }
    return {0.5f, 30};
}

void SdlHapticsBackend::NoDevice(const char* why) {
    // Told once per object, even if Initialize is tried again later.
    if (m_toldNoDevice) return;
    m_toldNoDevice = true;
    Log::Info("haptics: ", why, "; pulses are not felt");
}

void SdlHapticsBackend::Initialize() {
    if (m_device) return;
    // The subsystem stays up when no device is found, so a repeated Initialize must not start it
    // twice: SDL counts starts, and Release gives back just one.
    if (!m_subsystem) {
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
            NoDevice(SDL_GetError());
            return;
        }
        m_subsystem = true;
    }
    if (SDL_NumHaptics() < 1) {
        NoDevice("no haptic device");
        return;
    }
    SDL_Haptic* device = SDL_HapticOpen(0);
    if (!device) {
        NoDevice(SDL_GetError());
        return;
    }
    // Opening is not enough: SDL needs rumble initialised before SDL_HapticRumblePlay works.
    if (SDL_HapticRumbleSupported(device) != SDL_TRUE || SDL_HapticRumbleInit(device) != 0) {
        SDL_HapticClose(device);
        NoDevice("the haptic device cannot rumble");
        return;
    }
    m_device = device;
}

void SdlHapticsBackend::Release() {
    // The device is closed before its subsystem shuts down. Clearing both members makes a second
    // Release, such as the destructor's, do nothing.
    if (m_device) SDL_HapticClose(m_device);
    m_device = nullptr;
    if (m_subsystem) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    m_subsystem = false;
}

void SdlHapticsBackend::Play(HapticPattern pattern) {
    if (!m_device) return;
    Pulse pulse = PulseFor(pattern);
    if (SDL_HapticRumblePlay(m_device, pulse.strength, pulse.milliseconds) != 0)
        Log::Warning("haptics: ", HapticPatternName(pattern), " failed: ", SDL_GetError());
}

} // namespace engine
