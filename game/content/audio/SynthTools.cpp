/*
 * Generates and reshapes sample buffers for the instruments and effects. Osc and Sweep describe
 * pitch as a function of time and pass it to Render, which picks the waveform once and lets
 * RenderInto advance a phase through the buffer. The filters, fades and decays take a Synth by
 * value, work on its samples and return a new one of the same length. Sum does not limit its
 * result, so samples may pass 1 until Normalize scales the finished sound.
 */
#include "game/content/audio/SynthTools.h"

#include <algorithm>
#include <cmath>

namespace game::synth {

namespace {

constexpr double kTau = 6.283185307179586;
constexpr double kRate = engine::Synth::kRate;

// Rounds to the nearest sample; zero, negative or NaN seconds give an empty sound.
size_t Count(float seconds) { return seconds > 0 ? static_cast<size_t>(std::llround(seconds * kRate)) : 0; }

// Removes the step a naive saw or square makes at a wrap, one sample either side.
double PolyBlep(double t, double dt) {
    // Just after the wrap the result rises from -1 to 0 within one sample; just before it, the
    // second branch rises from 0 to 1. With dt at 0 neither branch is taken, so nothing divides by
    // zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// One period of a sine, read with linear interpolation: far below 16-bit noise and
// several times cheaper than std::sin, which matters with thousands of notes.
class SineTable {
public:
    static constexpr int kSize = 4096;
    SineTable() {
        // The extra entry at kSize gives the last interval a right-hand neighbour to interpolate
        // towards.
        for (int i = 0; i <= kSize; ++i) m_table[i] = std::sin(kTau * i / kSize);
    }
    // `phase` in [0, 1]; a phase that rounded up to exactly 1 reads the last entry.
    double operator()(double phase) const {
        const double x = phase * kSize;
        const int i = std::clamp(static_cast<int>(x), 0, kSize - 1);
        const double f = x - i;
        return m_table[i] + f * (m_table[i + 1] - m_table[i]);
    }

private:
    double m_table[kSize + 1];
};

double Sine(double phase) {
    static const SineTable table;
    return table(phase);
}

template <Wave W> double Shape(double phase, double dt) {
    if constexpr (W == Wave::Sine) {
        return Sine(phase);
    } else if constexpr (W == Wave::Triangle) {
        return 1.0 - 4.0 * std::abs(phase - 0.5);
    } else if constexpr (W == Wave::Saw) {
        // The saw falls from 1 to -1 at the wrap; the correction takes both sides to 0 there, so
        // the jump is spread over two samples.
        return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
    } else {
        // A square jumps twice a cycle: up at phase 0 and down at 0.5. Shifting the phase by half
        // a cycle puts the fall at the wrap PolyBlep expects.
        const double shifted = phase < 0.5 ? phase + 0.5 : phase - 0.5;
        return (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(shifted, dt);
    }
}

// Pitch changes (vibrato, sweeps) are smooth, so they are worked out every few samples only.
constexpr size_t kControlStep = 16;

template <Wave W, class HzAt> void RenderInto(std::vector<float>& out, double phase, HzAt& hzAt) {
    double dt = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        // dt is the pitch in cycles per sample. The cap at 0.5 keeps it at or below half the
        // sample rate and lets one subtraction bring the phase back after a wrap.
        if (i % kControlStep == 0) dt = std::clamp(hzAt(static_cast<double>(i) / kRate) / kRate, 0.0, 0.5);
        out[i] = static_cast<float>(Shape<W>(phase, dt));
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
    }
}

template <class HzAt> engine::Synth Render(Wave wave, float seconds, float phase0, HzAt hzAt) {
    std::vector<float> out(Count(seconds));
    const double phase = phase0 - std::floor(phase0);
    switch (wave) {
    case Wave::Sine: RenderInto<Wave::Sine>(out, phase, hzAt); break;
    case Wave::Triangle: RenderInto<Wave::Triangle>(out, phase, hzAt); break;
    case Wave::Saw: RenderInto<Wave::Saw>(out, phase, hzAt); break;
    case Wave::Square: RenderInto<Wave::Square>(out, phase, hzAt); break;
    }
    return engine::Synth(std::move(out));
}

template <class Fn> engine::Synth Map(engine::Synth s, Fn fn) {
    std::vector<float> v = s.Samples();
    for (size_t i = 0; i < v.size(); ++i) v[i] = fn(v[i], static_cast<double>(i) / kRate);
    return engine::Synth(std::move(v));
}

} // namespace

engine::Synth Osc(Wave wave, float hz, float seconds, Vibrato vibrato, float detuneCents, float phase) {
    const double base = hz * std::pow(2.0, detuneCents / 1200.0);
    return Render(wave, seconds, phase, [&](double t) {
        if (vibrato.hz <= 0 || vibrato.cents == 0) return base;
        // The vibrato's depth grows linearly: with a delay of 0.2 s it is at half strength after
        // 0.1 s.
        const double depth = vibrato.delay > 0 ? std::min(1.0, t / vibrato.delay) : 1.0;
        return base * std::pow(2.0, depth * vibrato.cents * std::sin(kTau * vibrato.hz * t) / 1200.0);
    });
}

engine::Synth Sweep(Wave wave, float fromHz, float toHz, float seconds, float tau) {
    // From 130 to 38 Hz with tau 0.06 the pitch passes about 72 Hz after 0.06 s. The floor on tau
    // keeps the division finite.
    return Render(wave, seconds, 0, [&](double t) { return toHz + (fromHz - toHz) * std::exp(-t / std::max(tau, 1e-4f)); });
}

engine::Synth Fm(float hz, float ratio, float index, float indexTau, float seconds) {
    std::vector<float> out(Count(seconds));
    const double fall = std::exp(-1.0 / (std::max(indexTau, 1e-4f) * kRate));
    double carrier = 0, modulator = 0, depth = index;
    for (float& sample : out) {
        // `depth` is in radians and the table takes cycles, hence the division. The sum can be
        // negative or above 1, so it is folded into one cycle before the lookup.
        double at = carrier + depth * Sine(modulator) / kTau; // phase modulation, in cycles
        at -= std::floor(at);
        sample = static_cast<float>(Sine(at));
        depth *= fall;
        carrier += hz / kRate;
        modulator += hz * ratio / kRate;
        carrier -= std::floor(carrier);
        modulator -= std::floor(modulator);
    }
    return engine::Synth(std::move(out));
}

engine::Synth Pluck(float hz, float seconds, float damping, std::uint32_t seed) {
    // The delay line holds one period in whole samples, so the pitch is rounded, more coarsely for
    // high notes.
    const size_t period = std::max<size_t>(2, static_cast<size_t>(std::lround(kRate / std::max(hz, 20.0f))));
    std::vector<float> line =
        engine::Synth::Tone(engine::Waveform::Noise, 0, static_cast<float>(period) / kRate, seed).LowPass(hz * 8).Samples();
    line.resize(period, 0.0f);
    std::vector<float> out(Count(seconds));
    // Damping 0 weighs the current sample 0.75 and the previous one 0.25; damping 1 makes it 0.5
    // each. The weights add up to 1, so a steady level is lost through the 0.996 alone.
    const float keep = 0.25f + 0.25f * std::clamp(damping, 0.0f, 1.0f);
    const float through = 1.0f - 2.0f * keep;
    size_t at = 0;
    float previous = 0;
    for (float& sample : out) {
        const float current = line[at];
        sample = current;
        // Averaging with the previous sample lets the highs die first, as on a string.
        line[at] = 0.996f * (keep * (current + previous) + through * current);
        previous = current;
        at = (at + 1) % period;
    }
    return engine::Synth(std::move(out));
}

engine::Synth Noise(float seconds, std::uint32_t seed) { return engine::Synth::Tone(engine::Waveform::Noise, 0, seconds, seed); }

engine::Synth Decay(engine::Synth s, float tau) {
    std::vector<float> v = s.Samples();
    const double step = std::exp(-1.0 / (std::max(tau, 1e-4f) * kRate));
    double g = 1.0;
    for (float& x : v) {
        x = static_cast<float>(x * g);
        g *= step;
    }
    return engine::Synth(std::move(v));
}

engine::Synth Fade(engine::Synth s, float in, float out) {
    // Read before the sound is moved into Map.
    const double length = s.Length();
    return Map(std::move(s), [&](float v, double t) {
        double g = 1.0;
        if (in > 0 && t < in) g = t / in;
        // Where the ramps overlap in a short sound the smaller gain wins, rather than the product
        // of both.
        if (out > 0 && t > length - out) g = std::min(g, std::max(0.0, (length - t) / out));
        return static_cast<float>(v * g);
    });
}

engine::Synth HighPass(engine::Synth s, float cutoffHz) {
    // LowPass filters in place, so it works on a copy and leaves the samples it is subtracted from
    // untouched.
    engine::Synth low = s;
    low.LowPass(cutoffHz);
    std::vector<float> v = s.Samples();
    for (size_t i = 0; i < v.size(); ++i) v[i] -= low.Samples()[i];
    return engine::Synth(std::move(v));
}

engine::Synth BandPass(engine::Synth s, float lowHz, float highHz) {
    s.LowPass(highHz);
    return HighPass(std::move(s), lowHz);
}

engine::Synth SweptLowPass(engine::Synth s, float fromHz, float toHz) {
    std::vector<float> v = s.Samples();
    const double n = std::max<size_t>(1, v.size());
    float y = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        // Interpolates the cutoff by ratio, not difference: halfway from 900 to 4000 Hz it is
        // about 1897 Hz. Both ends are raised to at least 1 Hz so the ratio exists.
        const double hz =
            std::max(fromHz, 1.0f) * std::pow(std::max(toHz, 1.0f) / std::max(fromHz, 1.0f), static_cast<double>(i) / n);
        const float alpha = static_cast<float>(1.0 - std::exp(-kTau * hz / kRate));
        y += alpha * (v[i] - y);
        v[i] = y;
    }
    return engine::Synth(std::move(v));
}

engine::Synth Tremolo(engine::Synth s, float hz, float depth) {
    return Map(std::move(s),
               [&](float v, double t) { return static_cast<float>(v * (1.0 - 0.5 * depth * (1.0 - std::cos(kTau * hz * t)))); });
}

engine::Synth Sum(const std::vector<engine::Synth>& parts) {
    size_t longest = 0;
    for (const engine::Synth& p : parts) longest = std::max(longest, p.SampleCount());
    std::vector<float> sum(longest, 0.0f);
    for (const engine::Synth& p : parts)
        for (size_t i = 0; i < p.SampleCount(); ++i) sum[i] += p.Samples()[i];
    return engine::Synth(std::move(sum));
}

void Normalize(std::vector<float>& samples, float peak) {
    float largest = 0;
    for (float s : samples) largest = std::max(largest, std::abs(s));
    // An empty or silent sound would otherwise lead to a division by zero.
    if (largest <= 0) return;
    const float scale = peak / largest;
    for (float& s : samples) s *= scale;
}

} // namespace game::synth
