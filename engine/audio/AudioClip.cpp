/*
 * Holds sound as floats or 16-bit samples, either given at once or made by a function on first
 * read. The constructors and factories settle the format and frame count up front, so length is
 * known before any sample exists. Reads go through Samples or Samples16, which call Made for a
 * deferred clip and convert when the other form is asked for. Copies of a deferred clip share one
 * Pending, so its maker's result serves them all.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {

// `once` lets a single thread run the maker, and `made` lets later readers skip it. The clip's
// 16-bit flag decides which maker and which sample buffer are used.
struct AudioClip::Pending {
    std::function<std::vector<float>()> make;
    std::function<std::vector<std::int16_t>()> make16;
    std::once_flag once;
    std::atomic<bool> made{false};
    std::vector<float> samples;
    std::shared_ptr<const std::vector<std::int16_t>> samples16;
};

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : m_name(std::move(name)), m_samples(std::move(samples)), m_channels(channels), m_frequency(frequency) {
    // Must come before the divisions below, which rely on a channel count of 1 or 2. With stereo,
    // 7 samples are then cut to 6, giving 3 frames.
    CheckFormat();
    m_samples.resize(m_samples.size() - m_samples.size() % static_cast<size_t>(m_channels));
    m_frameCount = m_samples.size() / static_cast<size_t>(m_channels);
}

AudioClip::AudioClip(std::string name, size_t frameCount, int channels, std::function<std::vector<float>()> makeSamples)
    : m_name(std::move(name)), m_channels(channels), m_frequency(kMixerRate), m_frameCount(frameCount),
      m_pending(std::make_shared<Pending>()) {
    CheckFormat();
    m_pending->make = std::move(makeSamples);
}

AudioClip AudioClip::From16Bit(std::string name, std::vector<std::int16_t> samples, int channels) {
    // Starts from an empty float clip to get the format check and the mixer rate. The lines below
    // use the clip's checked channel count, not the argument, which may have been replaced.
    AudioClip clip(std::move(name), std::vector<float>{}, channels);
    samples.resize(samples.size() - samples.size() % static_cast<size_t>(clip.m_channels));
    clip.m_frameCount = samples.size() / static_cast<size_t>(clip.m_channels);
    clip.m_samples16 = std::make_shared<const std::vector<std::int16_t>>(std::move(samples));
    clip.m_16bit = true;
    return clip;
}

AudioClip AudioClip::From16BitWhenRead(std::string name, size_t frameCount, int channels,
                                       std::function<std::vector<std::int16_t>()> makeSamples) {
    // The empty float maker is a placeholder: this constructor creates the Pending that receives
    // the 16-bit maker, and the flag makes Made choose that one.
    AudioClip clip(std::move(name), frameCount, channels, std::function<std::vector<float>()>{});
    clip.m_pending->make16 = std::move(makeSamples);
    clip.m_16bit = true;
    return clip;
}

void AudioClip::CheckFormat() {
    if (m_channels < 1 || m_channels > 2) {
        Log::Warning("audio clip \"", m_name, "\": ", m_channels, " channels is not supported; treated as mono");
        m_channels = 1;
    }
    if (m_frequency <= 0) {
        Log::Warning("audio clip \"", m_name, "\": frequency ", m_frequency, " replaced by ", kMixerRate);
        m_frequency = kMixerRate;
    }
}

namespace {
template <typename Sample>
void FitToLength(std::vector<Sample>& samples, size_t want, const std::string& name, int channels, size_t frames) {
    if (samples.size() == want) return;
    Log::Warning("audio clip \"", name, "\": made ", samples.size() / static_cast<size_t>(channels), " frames where ",
                 frames, " were announced; fitted to the announced length");
    // For 100 announced stereo frames, 200 samples are wanted; a maker that returns 180 has made
    // 90 frames and gets 20 zeros added.
    samples.resize(want, Sample{0});
}
} // namespace

// Call only when m_pending is set. The acquire load pairs with the release store below, so a
// thread that sees `made` also sees the finished samples.
const AudioClip::Pending& AudioClip::Made() const {
    Pending& p = *m_pending;
    if (p.made.load(std::memory_order_acquire)) return p;
    // Other threads wait here while one runs the maker. If the maker throws, the flag stays unset
    // and the next reader tries again.
    std::call_once(p.once, [&] {
        const size_t want = m_frameCount * static_cast<size_t>(m_channels);
        if (m_16bit) {
            std::vector<std::int16_t> samples = p.make16 ? p.make16() : std::vector<std::int16_t>{};
            FitToLength(samples, want, m_name, m_channels, m_frameCount);
            p.samples16 = std::make_shared<const std::vector<std::int16_t>>(std::move(samples));
        } else {
            std::vector<float> samples = p.make ? p.make() : std::vector<float>{};
            FitToLength(samples, want, m_name, m_channels, m_frameCount);
            p.samples = std::move(samples);
        }
        // The makers cannot run again, so dropping them frees whatever they captured.
        p.make = nullptr;
        p.make16 = nullptr;
        p.made.store(true, std::memory_order_release);
    });
    return p;
}

std::vector<float> AudioClip::Samples() const {
    if (!m_16bit) return m_pending ? Made().samples : m_samples;
    // The reference outlives the temporary pointer because a 16-bit clip, or its Pending, keeps
    // owning the same buffer.
    const std::vector<std::int16_t>& in = *Samples16();
    std::vector<float> out(in.size());
    std::transform(in.begin(), in.end(), out.begin(), [](std::int16_t s) { return static_cast<float>(s) / 32767.0f; });
    return out;
}

std::shared_ptr<const std::vector<std::int16_t>> AudioClip::Samples16() const {
    if (m_16bit) return m_pending ? Made().samples16 : m_samples16;
    const std::vector<float>& in = m_pending ? Made().samples : m_samples;
    auto out = std::make_shared<std::vector<std::int16_t>>(in.size());
    std::transform(in.begin(), in.end(), out->begin(), [](float s) {
        // Clamping first keeps loud samples from overflowing: 1.5 becomes 32767, 0.5 becomes
        // 16384, and -1 becomes -32767, so -32768 is not produced.
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    return out;
}

bool AudioClip::HasSamples() const { return !m_pending || m_pending->made.load(std::memory_order_acquire); }

} // namespace engine
