// Sound through SDL2_mixer (loaded with the first device, see MixerLibrary.h): the default device at 44100 Hz, 16-bit stereo, one
// mixer channel per voice (music loops on a channel too). Each clip's PCM is
// converted once and cached while the clip lives. Only one can be open at a time.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {
struct MixerApi;
}

namespace engine {

class SdlMixerBackend final : public AudioBackend {
public:
    static constexpr int kDefaultChannels = 32;

    // Loads the mixer, initialises SDL's audio subsystem and opens the device; null
    // (with the reason in `error`) when there is no mixer or device, or it is already open.
    static std::unique_ptr<SdlMixerBackend> Open(int channels = kDefaultChannels, std::string* error = nullptr);
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    const char* Name() const override { return "sdl-mixer"; }
    [[nodiscard]] bool Start(const VoiceStart& voice) override;
    void Stop(VoiceId id) override;
    void SetPaused(VoiceId id, bool paused) override;
    void SetVolume(VoiceId id, float volume) override;

    size_t CachedClipCount() const { return m_chunks.size(); }
    // True while the device is still mixing the voice's channel.
    bool ChannelPlaying(VoiceId id) const;

private:
    SdlMixerBackend(const MixerApi& mix, int channels);
    struct CachedChunk {
        std::weak_ptr<const AudioClip> clip;
        // Held here (Mix_QuickLoad_RAW does not copy): a 16-bit stereo clip's own
        // samples, shared, or the stereo 16-bit made for the mixer from the clip.
        std::shared_ptr<const std::vector<std::int16_t>> pcm;
        Mix_Chunk* chunk = nullptr;
    };

    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    void DropExpiredChunks();
    int FreeChannel();

    const MixerApi& m_mix;
    std::map<const AudioClip*, CachedChunk> m_chunks;
    std::vector<VoiceId> m_channelVoice; // per mixer channel; 0 when free
    std::unordered_map<VoiceId, int> m_voiceChannel;
};

} // namespace engine
