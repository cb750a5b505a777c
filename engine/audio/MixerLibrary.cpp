/*
 * Loads the mixer library at run time and fills a table of its functions on the first call to
 * Mixer. The outcome, good or bad, is kept for the life of the process, so a failed load is not
 * tried again and later callers get the same reason.
 */
#include "engine/audio/MixerLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace engine {

namespace {
constexpr const char* kMixerSoname = "libSDL2_mixer-2.0.so.0";

// F is deduced from the table member passed as out, so the untyped address is cast to that
// member's own signature.
template <class F> bool MixerSymbol(void* library, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(library, name));
    return out != nullptr;
}
} // namespace

const MixerApi* Mixer(std::string* why) {
    static MixerApi api;
    static std::string problem;
    static bool ok = false;
    static std::once_flag once;
    std::call_once(once, [] {
        // Its symbols stay out of the global scope; it finds SDL's in the program.
        void* library = dlopen(kMixerSoname, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* error = dlerror();
            problem.assign(kMixerSoname).append(" cannot be loaded: ").append(error ? error : "unknown reason");
            return;
        }
        // The chain stops at the first missing symbol and leaves the rest of the table null; ok
        // then stays false, so the partly filled table is never handed out.
        ok = MixerSymbol(library, "Mix_OpenAudioDevice", api.OpenAudioDevice) &&
             MixerSymbol(library, "Mix_CloseAudio", api.CloseAudio) &&
             MixerSymbol(library, "Mix_AllocateChannels", api.AllocateChannels) &&
             MixerSymbol(library, "Mix_QuickLoad_RAW", api.QuickLoad_RAW) &&
             MixerSymbol(library, "Mix_FreeChunk", api.FreeChunk) && MixerSymbol(library, "Mix_Volume", api.Volume) &&
             MixerSymbol(library, "Mix_PlayChannel", api.PlayChannel) &&
             MixerSymbol(library, "Mix_HaltChannel", api.HaltChannel) && MixerSymbol(library, "Mix_Pause", api.Pause) &&
             MixerSymbol(library, "Mix_Resume", api.Resume) && MixerSymbol(library, "Mix_Playing", api.Playing) &&
             MixerSymbol(library, "Mix_Paused", api.Paused);
        if (!ok) problem.assign(kMixerSoname).append(" lacks a function the game calls");
    });
    if (!ok) {
        // The reason is copied on each failing call, not just the one that tried to load.
        if (why) *why = problem;
        return nullptr;
    }
    return &api;
}

} // namespace engine
