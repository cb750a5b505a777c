// Haptic feedback for game code: Haptics::Play(pattern) on whatever back end is
// installed. The default records pulses and feels nothing, so tests and headless
// runs need no set-up; the app installs SdlHapticsBackend (or the Android one). Main thread only.
#pragma once

#include <memory>

#include "engine/audio/HapticsBackend.h"

namespace engine {

class Haptics {
public:
    // Releases the old back end and initialises the new one; null puts back a fresh
    // default recorder (the app does this before SDL_Quit, so SDL devices close first).
    static void Install(std::unique_ptr<HapticsBackend> backend);
    static void Play(HapticPattern pattern);
    static HapticsBackend& Backend();
};

} // namespace engine
