/*
 * Builds mono float signals sample by sample and reshapes them in place. Tone and Slide both go
 * through Render, which steps a phase counter; the other operations scale, filter or extend
 * m_samples, and ToClip copies the result into a clip. Call order matters: Envelope spans the
 * signal as long as it is at that moment, so sound appended later is not shaped by it. Gain does
 * not clamp, so a signal may exceed full scale until Mix, MixIn or ToClip limits it.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Rounds to the nearest sample: at 44100 Hz, 0.01 s gives 441. The negated test turns NaN as well
// as zero and negative lengths into 0 samples.
size_t SamplesFor(float seconds) {
    if (!(seconds > 0)) return 0;
    return static_cast<size_t>(std::llround(static_cast<double>(seconds) * Synth::kRate));
}

// xorshift32: tiny, seedable and identical on every platform.
class NoiseSource {
public:
    // A zero state would stay zero through every shift and xor, so seed 0 is swapped for a fixed
    // nonzero value.
    explicit NoiseSource(std::uint32_t seed) : m_state(seed ? seed : 0x9E3779B9u) {}
    float Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        // Dropping 8 bits leaves 0 to 16777215, which a float holds exactly; 8388608 maps to 0.
        return static_cast<float>(m_state >> 8) / 8388608.0f - 1.0f; // 24 bits onto [-1, 1)
    }

private:
    std::uint32_t m_state;
};

// `phase` counts cycles in [0, 1), not radians. Saw and triangle start at -1; the triangle peaks
// at phase 0.5. Noise would fall to the default and give silence, so Render handles it before
// calling here.
float Oscillate(Waveform wave, double phase) {
    switch (wave) {
    case Waveform::Sine: return static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * phase));
    case Waveform::Square: return phase < 0.5 ? 1.0f : -1.0f;
    case Waveform::Saw: return static_cast<float>(2.0 * phase - 1.0);
    case Waveform::Triangle: return static_cast<float>(1.0 - 4.0 * std::abs(phase - 0.5));
    default: return 0;
    }
}

// Phase is accumulated from the current pitch instead of computed from time, so a slide changes
// pitch without jumps in the wave.
Synth Render(Waveform wave, float fromHz, float toHz, float seconds, std::uint32_t seed) {
    const size_t count = SamplesFor(seconds);
    std::vector<float> out(count);
    NoiseSource noise(seed);
    double phase = 0;
    // Drawn before the loop so that stepped noise has a value to hold from sample 0.
    float held = noise.Next();
    for (size_t i = 0; i < count; ++i) {
        // Runs from 0 to 1 inclusive, so the last sample lands on `toHz`; the guard avoids
        // dividing by zero for a single sample.
        const double t = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;
        const double hz = std::max(0.0, fromHz + (toHz - fromHz) * t);
        if (wave == Waveform::Noise) {
            const bool white = hz <= 0 || hz >= Synth::kRate;
            if (white) {
                out[i] = noise.Next();
            } else {
                out[i] = held;
                phase += hz / Synth::kRate;
                // At 11025 Hz and a 44100 Hz rate the phase grows by 0.25, so a new value is drawn
                // after every fourth sample.
                if (phase >= 1.0) {
                    phase -= std::floor(phase);
                    held = noise.Next();
                }
            }
            continue;
        }
        out[i] = Oscillate(wave, phase);
        phase += hz / Synth::kRate;
        // Taking off the floor, not just 1, keeps the phase below 1 even when the pitch is above
        // the sample rate.
        phase -= std::floor(phase);
    }
    return Synth(std::move(out));
}

} // namespace

Synth Synth::Silence(float seconds) { return Synth(std::vector<float>(SamplesFor(seconds), 0.0f)); }

Synth Synth::Tone(Waveform wave, float hz, float seconds, std::uint32_t seed) {
    return Render(wave, hz, hz, seconds, seed);
}

Synth Synth::Slide(Waveform wave, float fromHz, float toHz, float seconds, std::uint32_t seed) {
    return Render(wave, fromHz, toHz, seconds, seed);
}

Synth Synth::Concatenate(const std::vector<Synth>& parts) {
    Synth out;
    for (const Synth& part : parts) out.Append(part);
    return out;
}

Synth Synth::Mix(const std::vector<Synth>& parts) {
    // Sum first and clamp once, so the result does not depend on the order of the parts.
    size_t longest = 0;
    for (const Synth& part : parts) longest = std::max(longest, part.m_samples.size());
    std::vector<float> sum(longest, 0.0f);
    for (const Synth& part : parts)
        for (size_t i = 0; i < part.m_samples.size(); ++i) sum[i] += part.m_samples[i];
    for (float& s : sum) s = std::clamp(s, -1.0f, 1.0f);
    return Synth(std::move(sum));
}

// Twelve notes double the pitch: 81 gives 880 Hz, and 57 gives 220 Hz.
float Synth::NoteHz(int midiNote) { return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f); }

Synth& Synth::Envelope(const Adsr& adsr) {
    const double length = static_cast<double>(m_samples.size()) / kRate;
    double attack = std::max(0.0f, adsr.attack);
    double decay = std::max(0.0f, adsr.decay);
    double release = std::max(0.0f, adsr.release);
    const double sustain = std::clamp(adsr.sustain, 0.0f, 1.0f);
    const double phases = attack + decay + release;
    // For a 0.1 s sound with phases of 0.1, 0.05 and 0.05 s, shrink is 0.5: they become 0.05,
    // 0.025 and 0.025 s, leaving no time at the sustain level.
    if (phases > length && phases > 0) {
        const double shrink = length / phases;
        attack *= shrink;
        decay *= shrink;
        release *= shrink;
    }
    const double noteOff = length - release;
    // With a zero attack or decay its test fails for t >= 0, so the division by it is not reached.
    auto held = [&](double t) {
        if (t < attack) return t / attack;
        if (t < attack + decay) return 1.0 - (1.0 - sustain) * (t - attack) / decay;
        return sustain;
    };
    const double levelAtOff = held(noteOff);
    for (size_t i = 0; i < m_samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // With no release, noteOff equals the length and each t lies before it, so the division by
        // release is skipped.
        const double level = t < noteOff ? held(t) : levelAtOff * std::max(0.0, 1.0 - (t - noteOff) / release);
        m_samples[i] *= static_cast<float>(level);
    }
    return *this;
}

Synth& Synth::Gain(float gain) {
    for (float& s : m_samples) s *= gain;
    return *this;
}

Synth& Synth::LowPass(float cutoffHz) {
    if (!(cutoffHz > 0)) {
        Log::Warning("Synth::LowPass: cutoff ", cutoffHz, " Hz is not positive; signal left unchanged");
        return *this;
    }
    // The share of the gap to the input closed per sample, between 0 and 1: about 0.133 for 1000
    // Hz at 44100 Hz.
    const float alpha = static_cast<float>(1.0 - std::exp(-2.0 * 3.14159265358979323846 * cutoffHz / kRate));
    // The filter starts from silence on each call, so a signal that opens at full scale is ramped
    // up.
    float y = 0;
    for (float& s : m_samples) {
        y += alpha * (s - y);
        s = y;
    }
    return *this;
}

Synth& Synth::Append(const Synth& other) {
    m_samples.insert(m_samples.end(), other.m_samples.begin(), other.m_samples.end());
    return *this;
}

Synth& Synth::MixIn(const Synth& other, float atSeconds, float gain) {
    const size_t start = SamplesFor(atSeconds);
    if (m_samples.size() < start + other.m_samples.size()) m_samples.resize(start + other.m_samples.size(), 0.0f);
    for (size_t i = 0; i < other.m_samples.size(); ++i)
        m_samples[start + i] = std::clamp(m_samples[start + i] + other.m_samples[i] * gain, -1.0f, 1.0f);
    return *this;
}

float Synth::Peak() const {
    float peak = 0;
    // std::max keeps `peak` when compared with NaN, so NaN samples are ignored.
    for (float s : m_samples) peak = std::max(peak, std::abs(s));
    return peak;
}

std::shared_ptr<AudioClip> Synth::ToClip(const std::string& name) const {
    std::vector<float> samples(m_samples.size());
    std::transform(m_samples.begin(), m_samples.end(), samples.begin(), [](float s) {
        // Clamping would let NaN through, hence the separate test; infinities become silence too,
        // not full scale.
        return std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    });
    return std::make_shared<AudioClip>(name, std::move(samples), 1, kRate);
}

} // namespace engine
