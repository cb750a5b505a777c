// A named piece of sound in memory: interleaved float samples in [-1, 1], mono or
// stereo, at the mixer rate. Made by WavLoader (files) or Synth (code).
//
// A clip may also be made with its length only and a maker for its samples, which
// then runs on the first Samples() call: the voice clock needs the length alone, so
// a run without an audio device never pays for samples nothing would hear.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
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
    // Samples made by `makeSamples` when first read (on whichever thread reads first;
    // the others wait). What it returns is cut or padded with silence to `frameCount`
    // frames (logged), so the length the clock used stays the truth.
    AudioClip(std::string name, size_t frameCount, int channels, std::function<std::vector<float>()> makeSamples);

    const std::string& Name() const { return m_name; }
    const std::vector<float>& Samples() const { return m_pending ? MadeSamples() : m_samples; }
    int Channels() const { return m_channels; }
    int Frequency() const { return m_frequency; }
    size_t FrameCount() const { return m_frameCount; }
    // Seconds.
    float Length() const { return static_cast<float>(FrameCount()) / static_cast<float>(m_frequency); }
    // False while a clip made with a maker has not been read yet.
    bool HasSamples() const;

private:
    struct Pending;
    const std::vector<float>& MadeSamples() const;
    void CheckFormat();

    std::string m_name;
    std::vector<float> m_samples;
    int m_channels;
    int m_frequency;
    size_t m_frameCount = 0;
    // Shared by copies, which then make and hold the samples once between them.
    std::shared_ptr<Pending> m_pending;
};

} // namespace engine
