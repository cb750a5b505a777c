// Sound-design pieces the engine's Synth does not offer, written over its samples:
// band-limited oscillators with vibrato, exponential pitch sweeps, FM and plucked
// strings, exponential decays, fades, high-pass and swept filters. Each takes and
// returns an engine::Synth, so they chain with Synth's own operations.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/Synth.h"

namespace game::synth {

enum class Wave { Sine, Triangle, Saw, Square };

struct Vibrato {
    float hz = 0;        // 0: none
    float cents = 0;     // depth either side
    float delay = 0.15f; // seconds before it has faded fully in
};

// A band-limited (PolyBLEP) wave; `detuneCents` shifts the pitch, `phase` (0..1) the start.
engine::Synth Osc(Wave wave, float hz, float seconds, Vibrato vibrato = {}, float detuneCents = 0, float phase = 0);
// Pitch that starts at `fromHz` and settles exponentially on `toHz` with time constant `tau`.
engine::Synth Sweep(Wave wave, float fromHz, float toHz, float seconds, float tau);
// Two-operator FM: a sine carrier whose modulator (carrier × ratio) has an index that decays with `indexTau`.
engine::Synth Fm(float hz, float ratio, float index, float indexTau, float seconds);
// Karplus-Strong string: a noise burst ringing in a tuned delay line; `damping` 0..1 darkens it.
engine::Synth Pluck(float hz, float seconds, float damping, std::uint32_t seed);
// White noise.
engine::Synth Noise(float seconds, std::uint32_t seed);

// Multiplies by exp(-t / tau).
engine::Synth Decay(engine::Synth s, float tau);
// Linear ramps in and out (seconds); they keep onsets and ends free of clicks.
engine::Synth Fade(engine::Synth s, float in, float out);
// One-pole high-pass (the signal minus its low-pass).
engine::Synth HighPass(engine::Synth s, float cutoffHz);
// Band between two one-pole corners.
engine::Synth BandPass(engine::Synth s, float lowHz, float highHz);
// One-pole low-pass whose cutoff glides exponentially from `fromHz` to `toHz` over the sound.
engine::Synth SweptLowPass(engine::Synth s, float fromHz, float toHz);
// Amplitude wobble: 1 - depth/2 × (1 - cos).
engine::Synth Tremolo(engine::Synth s, float hz, float depth);
// The sum of the parts without Synth::Mix's clamp (levels are set later by normalising).
engine::Synth Sum(const std::vector<engine::Synth>& parts);
// Scales so the largest magnitude is `peak` (silence stays silent).
void Normalize(std::vector<float>& samples, float peak);

} // namespace game::synth
