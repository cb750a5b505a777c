// Every audio clip the game plays, made in code and registered under
// "AudioClips/" + name. Rendering the music takes a noticeable moment, so each
// clip is also kept as a 16-bit WAV in a cache folder and read back on later
// launches; a missing, stale or damaged file is rendered again and rewritten.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace game {

// Bump whenever any clip would come out differently: older cache files are then ignored and removed.
constexpr std::uint32_t kAudioContentVersion = 1;

struct AudioClipInfo {
    std::string name; // under "AudioClips/"
    bool music;       // a seamless stereo loop; otherwise a short mono effect
    size_t frames;    // its length in frames at the mixer rate
};

// Every clip the game names, the three loops first.
const std::vector<AudioClipInfo>& AudioClipCatalogue();

// What one registration did, clip by clip.
struct AudioContentStats {
    int rendered = 0;  // made from scratch (and written to the cache)
    int fromCache = 0; // read back from the cache
    int repaired = 0;  // of the rendered, those whose cache file was damaged
    int deferred = 0;  // with a cache file, left to be read when first loaded
    int unheard = 0;   // registered by length only (WhenHeard)
};

// AtOnce reads or renders every clip now. OnFirstUse (the game's launch) registers
// the clips that have a cache file as lazy resources, read (or, when the file is
// refused then, rendered again and rewritten) on their first Load: a launch reads
// only the menu's clips, and the race music is in memory only once a race plays it.
// WhenHeard (no audio device) registers every clip by its length alone: its samples
// are read from the cache, or rendered and cached, only if a back end reads them,
// which a silent back end never does.
enum class AudioLoading { AtOnce, OnFirstUse, WhenHeard };

// Caches in App::PersistentDataPath() / "cache/audio", clips read on first use (or,
// `withDevice` false, made only when heard).
AudioContentStats RegisterAudioContent(bool withDevice = true);
AudioContentStats RegisterAudioContent(const std::filesystem::path& cacheFolder,
                                       AudioLoading loading = AudioLoading::AtOnce);

// One clip made from scratch, exactly as registered (16-bit quantised); null for an unknown name.
std::shared_ptr<engine::AudioClip> RenderAudioClip(const std::string& name);

} // namespace game
