/*
 * Plays voices on SDL_mixer channels. Start turns the clip into a 16-bit stereo chunk, cached per
 * clip, picks a channel and records the pairing in two tables: m_channelVoice from channel to
 * voice id, with 0 for a free channel, and m_voiceChannel from id to channel. Both must change
 * together. Later calls look the id up and do nothing when it has no channel, as for a voice that
 * could not start.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/MixerLibrary.h"
#include "engine/audio/WavLoader.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// SDL_mixer has one global device, so only one back end may exist at a time; Open sets this and
// the destructor clears it.
bool g_mixerOpen = false;
constexpr int kChunkFrames = 1024;

// Maps 0..1 onto the mixer's integer scale, where the maximum is 128: 0.5 becomes 64.
int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
} // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(int channels, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<SdlMixerBackend> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (g_mixerOpen) return fail("the mixer is already open");
    std::string missing;
    const MixerApi* mix = Mixer(&missing);
    if (!mix) return fail(missing);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("SDL audio: ") + SDL_GetError());
    // No allowed changes: SDL converts to the device, so our chunks always match the mixer format.
    if (mix->OpenAudioDevice(AudioClip::kMixerRate, AUDIO_S16SYS, 2, kChunkFrames, nullptr, 0) != 0) {
        // The message is copied before the subsystem shuts down, as further SDL calls may replace
        // it.
        std::string why = std::string("Mix_OpenAudioDevice: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(why);
    }
    g_mixerOpen = true;
    // At least one channel is asked for, because Mix_AllocateChannels frees all channels on 0 and
    // only reports the count on a negative number.
    return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend(*mix, std::max(1, channels)));
}

SdlMixerBackend::SdlMixerBackend(const MixerApi& mix, int channels) : m_mix(mix) {
    int allocated = m_mix.AllocateChannels(channels);
    // Sized by what the mixer granted, which may be fewer than asked for, so each index is a real
    // channel.
    m_channelVoice.assign(static_cast<size_t>(std::max(allocated, 0)), 0);
}

SdlMixerBackend::~SdlMixerBackend() {
    // Order matters: playback halts first, then the chunks are freed while the mixer is still
    // open, and only then do the device and the SDL subsystem close.
    m_mix.HaltChannel(-1);
    for (auto& [key, entry] : m_chunks) m_mix.FreeChunk(entry.chunk);
    m_chunks.clear();
    m_mix.CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_mixerOpen = false;
}

void SdlMixerBackend::DropExpiredChunks() {
    for (auto it = m_chunks.begin(); it != m_chunks.end();) {
        if (it->second.clip.expired()) {
            m_mix.FreeChunk(it->second.chunk); // halts any channel still using it
            it = m_chunks.erase(it);
        } else {
            ++it;
        }
    }
}

Mix_Chunk* SdlMixerBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    // Must come before the lookup: the cache is keyed by address, and a new clip could sit where a
    // dead one was and get its sound.
    DropExpiredChunks();
    if (auto it = m_chunks.find(clip.get()); it != m_chunks.end()) return it->second.chunk;

    CachedChunk entry;
    // The entry tests this for expiry, so caching a chunk does not keep its clip alive.
    entry.clip = clip;
    const size_t channels = static_cast<size_t>(clip->Channels());
    if (clip->Frequency() == AudioClip::kMixerRate) {
        // Rounded to 16-bit as before, the float case included; a 16-bit stereo clip is played as it is.
        std::shared_ptr<const std::vector<std::int16_t>> samples = clip->Samples16();
        if (channels == 2) {
            entry.pcm = std::move(samples);
        } else {
            // Each mono sample is written to both left and right, so 3 samples become 6.
            auto stereo = std::make_shared<std::vector<std::int16_t>>(samples->size() * 2);
            for (size_t i = 0; i < samples->size(); ++i) (*stereo)[i * 2] = (*stereo)[i * 2 + 1] = (*samples)[i];
            entry.pcm = std::move(stereo);
        }
    } else {
        const std::vector<float> samples =
            WavLoader::Resample(clip->Samples(), clip->Channels(), clip->Frequency(), AudioClip::kMixerRate);
        const size_t frames = samples.size() / channels;
        auto stereo = std::make_shared<std::vector<std::int16_t>>(frames * 2);
        for (size_t i = 0; i < frames; ++i)
            for (size_t c = 0; c < 2; ++c) {
                // A mono clip reads its single channel for both sides. The value is then clamped
                // and scaled to 16 bits, so 0.5 gives 16384 and 1.5 gives 32767.
                float s = samples[i * channels + (channels == 2 ? c : 0)];
                (*stereo)[i * 2 + c] = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
            }
        entry.pcm = std::move(stereo);
    }
    // An empty clip gets no chunk and no cache entry, and Start reports failure.
    if (entry.pcm->empty()) return nullptr;
    // SDL_mixer never writes into a chunk it did not allocate.
    entry.chunk = m_mix.QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(entry.pcm->data())),
                                      static_cast<Uint32>(entry.pcm->size() * sizeof(std::int16_t)));
    if (!entry.chunk) {
        Log::Warning("audio: cannot make a mixer chunk for \"", clip->Name(), "\": ", SDL_GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = entry.chunk;
    // The chunk only points at the samples, so the entry keeps pcm alive beside it. Moving the
    // entry moves the pointer, not the samples, and the chunk stays valid.
    m_chunks.emplace(clip.get(), std::move(entry));
    return chunk;
}

int SdlMixerBackend::FreeChannel() {
    for (size_t i = 0; i < m_channelVoice.size(); ++i)
        if (m_channelVoice[i] == 0) return static_cast<int>(i);
    // The device may finish a voice a little before the system's clock does: reuse that channel.
    for (size_t i = 0; i < m_channelVoice.size(); ++i)
        if (!m_mix.Playing(static_cast<int>(i)) && !m_mix.Paused(static_cast<int>(i))) {
            // The old voice loses its channel here, otherwise a later Stop for it would halt the
            // new sound.
            m_voiceChannel.erase(m_channelVoice[i]);
            m_channelVoice[i] = 0;
            return static_cast<int>(i);
        }
    return -1;
}

bool SdlMixerBackend::Start(const VoiceStart& voice) {
    if (!voice.clip) return false;
    Mix_Chunk* chunk = ChunkFor(voice.clip);
    if (!chunk) return false;
    int channel = FreeChannel();
    if (channel < 0) return false;
    // Set before playing, since a channel keeps the volume of its previous voice and the new one
    // could begin at that level.
    m_mix.Volume(channel, MixVolume(voice.volume));
    // The last argument counts repeats: -1 loops until halted, 0 plays once. On failure neither
    // table has been touched, so the channel still counts as free.
    if (m_mix.PlayChannel(channel, chunk, voice.loop ? -1 : 0) < 0) {
        Log::Warning("audio: cannot play \"", voice.clip->Name(), "\": ", SDL_GetError());
        return false;
    }
    m_channelVoice[static_cast<size_t>(channel)] = voice.id;
    m_voiceChannel[voice.id] = channel;
    return true;
}

void SdlMixerBackend::Stop(VoiceId id) {
    auto it = m_voiceChannel.find(id);
    if (it == m_voiceChannel.end()) return;
    m_mix.HaltChannel(it->second);
    // Marks the channel free for FreeChannel's first pass; this must precede the erase, which
    // invalidates the iterator.
    m_channelVoice[static_cast<size_t>(it->second)] = 0;
    m_voiceChannel.erase(it);
}

void SdlMixerBackend::SetPaused(VoiceId id, bool paused) {
    auto it = m_voiceChannel.find(id);
    if (it == m_voiceChannel.end()) return;
    if (paused)
        m_mix.Pause(it->second);
    else
        m_mix.Resume(it->second);
}

void SdlMixerBackend::SetVolume(VoiceId id, float volume) {
    if (auto it = m_voiceChannel.find(id); it != m_voiceChannel.end()) m_mix.Volume(it->second, MixVolume(volume));
}

bool SdlMixerBackend::ChannelPlaying(VoiceId id) const {
    auto it = m_voiceChannel.find(id);
    // Asks the mixer itself, so the answer can turn false before the voice is stopped.
    return it != m_voiceChannel.end() && m_mix.Playing(it->second) != 0;
}

} // namespace engine
