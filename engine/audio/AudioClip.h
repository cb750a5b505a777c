// A named piece of sound in memory: interleaved float samples in [-1, 1], mono or
// stereo, at the mixer rate. Made by WavLoader (files) or Synth (code).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // Every clip is stored at this rate, so back ends never resample.
    static constexpr int kMixerRate = 44100;

    // `channels` outside 1..2 or a non-positive frequency is logged and replaced
    // (mono, mixer rate); a trailing partial frame is dropped.
    AudioClip(std::string name, std::vector<float> samples, int channels = 1, int frequency = kMixerRate);

    const std::string& Name() const { return m_name; }
    const std::vector<float>& Samples() const { return m_samples; }
    int Channels() const { return m_channels; }
    int Frequency() const { return m_frequency; }
    size_t FrameCount() const { return m_samples.size() / static_cast<size_t>(m_channels); }
    // Seconds.
    float Length() const { return static_cast<float>(FrameCount()) / static_cast<float>(m_frequency); }

private:
    std::string m_name;
    std::vector<float> m_samples;
    int m_channels;
    int m_frequency;
};

} // namespace engine
