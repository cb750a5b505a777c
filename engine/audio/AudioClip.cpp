#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : m_name(std::move(name)), m_samples(std::move(samples)), m_channels(channels), m_frequency(frequency) {
    if (m_channels < 1 || m_channels > 2) {
        Log::Warning("audio clip \"", m_name, "\": ", m_channels, " channels is not supported; treated as mono");
        m_channels = 1;
    }
    if (m_frequency <= 0) {
        Log::Warning("audio clip \"", m_name, "\": frequency ", m_frequency, " replaced by ", kMixerRate);
        m_frequency = kMixerRate;
    }
    m_samples.resize(m_samples.size() - m_samples.size() % static_cast<size_t>(m_channels));
}

} // namespace engine
