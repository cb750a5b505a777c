#include "engine/audio/AudioClip.h"

#include <atomic>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {

struct AudioClip::Pending {
    std::function<std::vector<float>()> make;
    std::once_flag once;
    std::atomic<bool> made{false};
    std::vector<float> samples;
};

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : m_name(std::move(name)), m_samples(std::move(samples)), m_channels(channels), m_frequency(frequency) {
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

const std::vector<float>& AudioClip::MadeSamples() const {
    Pending& p = *m_pending;
    if (p.made.load(std::memory_order_acquire)) return p.samples;
    std::call_once(p.once, [&] {
        std::vector<float> samples = p.make ? p.make() : std::vector<float>{};
        const size_t want = m_frameCount * static_cast<size_t>(m_channels);
        if (samples.size() != want) {
            Log::Warning("audio clip \"", m_name, "\": made ", samples.size() / static_cast<size_t>(m_channels),
                         " frames where ", m_frameCount, " were announced; fitted to the announced length");
            samples.resize(want, 0.0f);
        }
        p.samples = std::move(samples);
        p.make = nullptr;
        p.made.store(true, std::memory_order_release);
    });
    return p.samples;
}

bool AudioClip::HasSamples() const { return !m_pending || m_pending->made.load(std::memory_order_acquire); }

} // namespace engine
