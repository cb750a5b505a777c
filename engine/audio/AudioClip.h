// A named piece of sound in memory: interleaved samples, mono or stereo, kept in the
// form it was made in: floats in [-1, 1] (WavLoader, Synth), or 16-bit at the mixer
// rate (the game's content, which is rendered into 16-bit cache files), which a back
// end playing 16-bit stereo can play without a copy of its own.
//
// A clip may also be made with its length only and a maker for its samples, which
// then runs on the first Samples() call: the voice clock needs the length alone, so
// a run without an audio device never pays for samples nothing would hear.
#pragma once

#include <cstddef>
#include <cstdint>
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
    // The same two for 16-bit samples at the mixer rate (kept as given, not as floats).
    static AudioClip From16Bit(std::string name, std::vector<std::int16_t> samples, int channels);
    static AudioClip From16BitWhenRead(std::string name, size_t frameCount, int channels,
                                       std::function<std::vector<std::int16_t>()> makeSamples);

    const std::string& Name() const { return m_name; }
    // As floats: a new copy on every call (converted, s / 32767, for a 16-bit clip);
    // take it once, not per sample.
    std::vector<float> Samples() const;
    bool Is16Bit() const { return m_16bit; }
    // As 16-bit, rounded from the floats as a 16-bit mixer does (s * 32767, clamped):
    // a 16-bit clip's own samples, shared, or a new buffer for a float clip.
    std::shared_ptr<const std::vector<std::int16_t>> Samples16() const;
    int Channels() const { return m_channels; }
    int Frequency() const { return m_frequency; }
    size_t FrameCount() const { return m_frameCount; }
    // Seconds.
    float Length() const { return static_cast<float>(FrameCount()) / static_cast<float>(m_frequency); }
    // False while a clip made with a maker has not been read yet.
    bool HasSamples() const;

private:
    struct Pending;
    const Pending& Made() const;
    void CheckFormat();

    std::string m_name;
    std::vector<float> m_samples; // a float clip's
    std::shared_ptr<const std::vector<std::int16_t>> m_samples16; // a 16-bit clip's
    bool m_16bit = false;
    int m_channels;
    int m_frequency;
    size_t m_frameCount = 0;
    // Shared by copies, which then make and hold the samples once between them.
    std::shared_ptr<Pending> m_pending;
};

} // namespace engine
