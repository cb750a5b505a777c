/*
 * Builds each sound from oscillators or noise, filtered, summed at fixed ratios and shaped by
 * fades or an envelope. Drums have fixed lengths; the pitched voices turn a midi number into a
 * frequency through Hz and render longer than the held time, to leave room for a tail. Nothing is
 * kept between calls, so repeated hits differ only through the seed or other arguments the caller
 * passes.
 */
#include "game/content/audio/Instruments.h"

#include <algorithm>
#include <cmath>

namespace game::synth {

using engine::Adsr;
using engine::Synth;

float Hz(int midi) { return Synth::NoteHz(midi); }

// The sweep lasts 0.45 s whatever `decay` is, so the fade-out closes a slow decay, such as
// GridLoop's 0.3, without a cut. The click's seed is fixed, so equal arguments give the same kick
// and a loop can render it once.
Synth Kick(float startHz, float endHz, float decay) {
    Synth body = Fade(Decay(Sweep(Wave::Sine, startHz, endHz, 0.45f, 0.035f), decay), 0.001f, 0.05f);
    Synth click = Fade(Decay(Noise(0.012f, 7).LowPass(3000), 0.003f), 0.0005f, 0.002f);
    return body.MixIn(click, 0, 0.35f);
}

Synth Snare(std::uint32_t seed) {
    Synth body = Fade(Decay(Sweep(Wave::Sine, 260, 185, 0.18f, 0.02f), 0.05f), 0.001f, 0.02f);
    Synth rattle = Fade(Decay(BandPass(Noise(0.26f, seed), 1200, 9000), 0.075f), 0.001f, 0.03f);
    return Sum({body.Gain(0.55f), rattle.Gain(1.6f)});
}

Synth Clap(std::uint32_t seed) {
    Synth noise = BandPass(Noise(0.3f, seed), 900, 4000);
    // Three quick bursts and a tail: several hands, not one.
    std::vector<float> env(noise.SampleCount());
    for (size_t i = 0; i < env.size(); ++i) {
        const float t = static_cast<float>(i) / Synth::kRate;
        // The tail starts at 0.8 and each burst at 1; taking the larger keeps them from adding up.
        // Just before the second burst at 11 ms the tail is down to about 0.71, then the level
        // jumps back to 1.
        float level = std::exp(-t / 0.09f) * 0.8f;
        for (float at : {0.0f, 0.011f, 0.022f})
            if (t >= at) level = std::max(level, std::exp(-(t - at) / 0.006f));
        env[i] = noise.Samples()[i] * level * std::min(1.0f, t / 0.0008f);
    }
    return Fade(Synth(std::move(env)), 0, 0.03f).Gain(2.0f);
}

Synth ClosedHat(std::uint32_t seed) { return Fade(Decay(HighPass(Noise(0.07f, seed), 7000), 0.018f), 0.0008f, 0.01f).Gain(2.2f); }

Synth OpenHat(std::uint32_t seed) { return Fade(Decay(HighPass(Noise(0.45f, seed), 6000), 0.14f), 0.001f, 0.08f).Gain(2.0f); }

Synth Shaker(std::uint32_t seed) {
    // With zero sustain the sound swells for 20 ms and dies over the next 50, a soft swish instead
    // of a strike.
    return BandPass(Noise(0.09f, seed), 4500, 11000).Envelope({0.02f, 0.05f, 0.0f, 0.01f}).Gain(2.0f);
}

Synth Crash(std::uint32_t seed) {
    Synth wash = Fade(Decay(HighPass(Noise(2.2f, seed), 3500), 0.55f), 0.001f, 0.4f);
    Synth ring =
        Fade(Decay(Sum({Osc(Wave::Square, 587, 2.2f), Osc(Wave::Square, 833, 2.2f), Osc(Wave::Square, 1249, 2.2f)}), 0.4f),
             0.001f, 0.4f);
    // The high-pass lies above all three square-wave pitches, so mainly their overtones are left
    // as a faint metallic ring.
    return Sum({wash.Gain(1.6f), HighPass(ring, 2500).Gain(0.12f)});
}

Synth Rim(std::uint32_t seed) {
    Synth tone = Fade(Decay(Osc(Wave::Triangle, 1700, 0.05f), 0.008f), 0.0005f, 0.01f);
    Synth tick = Fade(Decay(BandPass(Noise(0.03f, seed), 2000, 8000), 0.006f), 0.0005f, 0.01f);
    return Sum({tone, tick.Gain(0.8f)});
}

Synth Bass(int midi, float seconds, float brightness) {
    const float hz = Hz(midi);
    // The extra 0.06 s equals the envelope's release, so change the two together; the other
    // enveloped voices pair their figures likewise.
    const float length = seconds + 0.06f;
    Synth saw = Osc(Wave::Saw, hz, length);
    // Cutoffs scale with pitch to keep the tone alike across notes: at 100 Hz, a brightness of 5
    // gives 500 and 750 Hz.
    saw.LowPass(hz * brightness).LowPass(hz * brightness * 1.5f);
    Synth sub = Osc(Wave::Sine, hz * 0.5f, length);
    return Sum({saw.Gain(1.4f), sub.Gain(0.4f)}).Envelope({0.004f, 0.12f, 0.65f, 0.06f});
}

Synth SubBass(int midi, float seconds) {
    const float hz = Hz(midi);
    const float length = seconds + 0.15f;
    return Sum({Osc(Wave::Sine, hz, length), Osc(Wave::Triangle, hz, length).Gain(0.25f).LowPass(hz * 3)})
        .Envelope({0.02f, 0.3f, 0.75f, 0.15f});
}

Synth Pad(const std::vector<int>& chord, float seconds, float cutoffHz, float attack, float release) {
    const float length = seconds + release;
    std::vector<Synth> voices;
    float phase = 0.13f;
    for (int midi : chord)
        for (float cents : {-9.0f, 0.0f, 8.0f}) {
            voices.push_back(Osc(Wave::Saw, Hz(midi), length, {}, cents, phase));
            phase += 0.29f; // spread start phases so the stack does not begin with one spike
        }
    Synth pad = Sum(voices);
    pad.LowPass(cutoffHz).LowPass(cutoffHz * 1.3f);
    // A four-note chord stacks 12 voices, each scaled to 1/12, so a fuller chord does not come out
    // louder.
    return pad.Gain(1.0f / static_cast<float>(voices.size())).Envelope({attack, 0.4f, 0.85f, release});
}

Synth PluckNote(int midi, float seconds, std::uint32_t seed) {
    return Fade(Pluck(Hz(midi), seconds + 0.4f, 0.6f, seed), 0.002f, 0.12f);
}

Synth Lead(Wave wave, int midi, float seconds, float cutoffHz) {
    const float hz = Hz(midi);
    const float length = seconds + 0.09f;
    Synth a = Osc(wave, hz, length, {5.5f, 14, 0.22f});
    // Both voices share one vibrato, so the 7 cent detuning between them stays steady.
    Synth b = Osc(wave, hz, length, {5.5f, 14, 0.22f}, 7, 0.5f);
    Synth lead = Sum({a, b.Gain(0.6f)});
    lead.LowPass(cutoffHz).LowPass(cutoffHz * 1.5f);
    return lead.Gain(0.7f).Envelope({0.008f, 0.12f, 0.75f, 0.09f});
}

Synth Keys(int midi, float seconds) {
    const float hz = Hz(midi);
    const float length = seconds + 0.5f;
    Synth tine = Fm(hz, 1.0f, 1.8f, 0.35f, length);
    Synth bell = Fm(hz * 2, 7.0f, 0.6f, 0.06f, length);
    return Sum({tine, bell.Gain(0.15f)}).Envelope({0.004f, 0.9f, 0.35f, 0.5f});
}

Synth Flute(int midi, float seconds, std::uint32_t seed) {
    const float hz = Hz(midi);
    const float length = seconds + 0.25f;
    Synth tone = Sum({Osc(Wave::Sine, hz, length, {4.8f, 10, 0.3f}), Osc(Wave::Triangle, hz * 2, length).Gain(0.08f)});
    // The breath band follows the note, from its pitch to two octaves above.
    Synth breath = BandPass(Noise(length, seed), hz, hz * 4).Gain(0.18f);
    return Sum({tone, breath}).Envelope({0.07f, 0.2f, 0.8f, 0.25f});
}

} // namespace game::synth
