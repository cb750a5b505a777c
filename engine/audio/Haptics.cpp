/*
 * Holds the process's one haptics back end and forwards pulses to it, creating the recording one
 * on first use if none was installed.
 */
#include "engine/audio/Haptics.h"

#include "engine/audio/RecordingHapticsBackend.h"

namespace engine {

namespace {
std::unique_ptr<HapticsBackend>& Installed() {
    static std::unique_ptr<HapticsBackend> backend;
    return backend;
}
} // namespace

void Haptics::Install(std::unique_ptr<HapticsBackend> backend) {
    auto& slot = Installed();
    // The old back end lets go of its device before the new one is initialised.
    if (slot) slot->Release();
    slot = backend ? std::move(backend) : std::make_unique<RecordingHapticsBackend>();
    slot->Initialize();
}

HapticsBackend& Haptics::Backend() {
    if (!Installed()) Install(nullptr);
    return *Installed();
}

void Haptics::Play(HapticPattern pattern) { Backend().Play(pattern); }

} // namespace engine
