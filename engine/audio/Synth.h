// Sound made in code for the content builders: oscillators, envelope, gain, pitch
// slides, mixing, concatenation and a low-pass, on a mono signal at the mixer rate.
// Deterministic: noise comes from a generator seeded per call, never the engine's random source.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

// Seconds for attack, decay and release; sustain is a level (0..1). When the
// sound is shorter than attack + decay + release, the three shrink in proportion.
struct Adsr {
    float attack = 0.01f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.1f;
};

// A value type: each operation changes this signal and returns it, so calls chain:
// Synth::Tone(Waveform::Square, 440, 0.2f).Envelope({}).Gain(0.5f).ToClip("Beep").
class Synth {
public:
    static constexpr int kRate = AudioClip::kMixerRate;

    Synth() = default;
    explicit Synth(std::vector<float> samples) : m_samples(std::move(samples)) {}

    static Synth Silence(float seconds);
    // Full-scale wave. For Noise, `hz` is how often a new random value is drawn
    // (0 or at least the mixer rate: white noise); `seed` picks the sequence.
    static Synth Tone(Waveform wave, float hz, float seconds, std::uint32_t seed = 1);
    // Like Tone, with the pitch gliding linearly from `fromHz` to `toHz`.
    static Synth Slide(Waveform wave, float fromHz, float toHz, float seconds, std::uint32_t seed = 1);
    static Synth Concatenate(const std::vector<Synth>& parts);
    // Sum of the parts (as long as the longest), clamped to [-1, 1].
    static Synth Mix(const std::vector<Synth>& parts);
    // Equal-tempered pitch of a MIDI note number (69 is A4, 440 Hz).
    static float NoteHz(int midiNote);

    Synth& Envelope(const Adsr& adsr);
    Synth& Gain(float gain);
    // One-pole low-pass with its -3 dB point at `cutoffHz`.
    Synth& LowPass(float cutoffHz);
    Synth& Append(const Synth& other);
    // Adds `other` starting `atSeconds` in (growing this signal when needed), clamped to [-1, 1].
    Synth& MixIn(const Synth& other, float atSeconds = 0, float gain = 1);

    const std::vector<float>& Samples() const { return m_samples; }
    size_t SampleCount() const { return m_samples.size(); }
    float Length() const { return static_cast<float>(m_samples.size()) / kRate; }
    float Peak() const;

    // A mono clip at the mixer rate, clamped to [-1, 1].
    std::shared_ptr<AudioClip> ToClip(const std::string& name) const;

private:
    std::vector<float> m_samples;
};

} // namespace engine
