// SDL2_mixer, loaded when the first device opens rather than linked: the library
// brings in its decoders' dependencies (FluidSynth, JACK, GLib, libsndfile, ...;
// about 30 shared libraries), which every launch would otherwise map and start
// before main. The game only mixes PCM it made itself, so none of them is used.
#pragma once

#include <SDL_mixer.h>

#include <string>

namespace engine {

struct MixerApi {
    int (*OpenAudioDevice)(int, Uint16, int, int, const char*, int) = nullptr;
    void (*CloseAudio)() = nullptr;
    int (*AllocateChannels)(int) = nullptr;
    Mix_Chunk* (*QuickLoad_RAW)(Uint8*, Uint32) = nullptr;
    void (*FreeChunk)(Mix_Chunk*) = nullptr;
    int (*Volume)(int, int) = nullptr;
    int (*PlayChannel)(int, Mix_Chunk*, int) = nullptr;
    int (*HaltChannel)(int) = nullptr;
    void (*Pause)(int) = nullptr;
    void (*Resume)(int) = nullptr;
    int (*Playing)(int) = nullptr;
    int (*Paused)(int) = nullptr;
};

// The mixer's functions, loaded once; null, with the reason in `why`, when the
// library or one of them is missing (then there is no sound, as without a device).
const MixerApi* Mixer(std::string* why = nullptr);

} // namespace engine
