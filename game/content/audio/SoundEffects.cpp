/*
 * Builds the one-shot effects by layering oscillators, sweeps and filtered noise from SynthTools,
 * shaping the layers with decays, fades or envelopes and placing them by a start time in seconds
 * and a gain. The public functions take no input and end in Finish, which returns plain samples.
 * Because Finish rescales the whole clip last, the gains inside a function set the balance between
 * its layers, not the final loudness.
 */
#include "game/content/audio/SoundEffects.h"

#include "game/content/audio/Instruments.h"
#include "game/content/audio/SynthTools.h"

namespace game::synth {

namespace {

using engine::Synth;

std::vector<float> Finish(const Synth& s) {
    std::vector<float> out = Fade(s, 0.0005f, 0.01f).Samples();
    Normalize(out, kEffectPeak);
    return out;
}

// A bell-like tone: a sine with a few inharmonic partials dying faster than it.
Synth Chime(float hz, float seconds, float ring) {
    // `ring` is the fundamental's time constant: at 0.22 s the partials get 0.066 s and about
    // 0.026 s, so the strike is bright and the tail close to a plain sine.
    return Sum({Decay(Osc(Wave::Sine, hz, seconds), ring), Decay(Osc(Wave::Sine, hz * 2.76f, seconds), ring * 0.3f).Gain(0.35f),
                Decay(Osc(Wave::Sine, hz * 5.4f, seconds), ring * 0.12f).Gain(0.15f)});
}

} // namespace

std::vector<float> ButtonClick() {
    Synth pop = Decay(Sweep(Wave::Sine, 1400, 520, 0.09f, 0.012f), 0.025f);
    Synth tick = Decay(HighPass(Noise(0.01f, 11), 3000), 0.002f);
    return Finish(pop.MixIn(tick, 0, 0.4f));
}

std::vector<float> RewardChime() {
    // B5 then E6, the classic coin interval of a fourth, on square-tinted bells.
    Synth first = Sum({Chime(Hz(83), 0.12f, 0.08f), Osc(Wave::Square, Hz(83), 0.09f).LowPass(5000).Gain(0.12f)});
    Synth second = Sum({Chime(Hz(88), 0.75f, 0.22f), Decay(Osc(Wave::Square, Hz(88), 0.5f).LowPass(6000), 0.12f).Gain(0.12f)});
    // The second note enters at 0.085 s while the first, 0.12 s long, is still sounding, so the
    // two overlap by 35 ms.
    return Finish(Fade(first, 0.001f, 0.01f).MixIn(Fade(second, 0.001f, 0.2f), 0.085f));
}

std::vector<float> UpgradeArpeggio() {
    // Notes start at 0, 0.07, 0.14, 0.21 and 0.28 s; the last is 0.55 s long and ends at 0.83 s,
    // inside this 0.9 s buffer.
    Synth out = Synth::Silence(0.9f);
    const int notes[] = {72, 76, 79, 84, 88};
    float at = 0;
    for (int i = 0; i < 5; ++i) {
        const bool last = i == 4;
        const float length = last ? 0.55f : 0.12f;
        Synth note =
            Sum({Osc(Wave::Triangle, Hz(notes[i]), length), Osc(Wave::Square, Hz(notes[i]), length).LowPass(4000).Gain(0.2f)});
        out.MixIn(Fade(Decay(note, last ? 0.2f : 0.09f), 0.002f, 0.03f), at, 0.7f);
        at += 0.07f;
    }
    out.MixIn(Decay(Chime(Hz(96), 0.5f, 0.15f), 0.2f), 0.3f, 0.25f); // sparkle on top
    return Finish(out);
}

std::vector<float> WinFanfare() {
    // G4 G4 G4 C5 (held), with the chord C E G swelling under the last note.
    auto brass = [](int midi, float seconds) {
        Synth a = Osc(Wave::Saw, Hz(midi), seconds, {5.5f, 12, 0.2f});
        // Six cents above the first saw, which at G4 beats a little over once a second and
        // thickens the tone.
        Synth b = Osc(Wave::Saw, Hz(midi), seconds, {5.5f, 12, 0.2f}, 6);
        return SweptLowPass(Sum({a, b}), 900, 4000).Envelope({0.02f, 0.1f, 0.8f, 0.12f});
    };
    Synth out = Synth::Silence(1.45f);
    out.MixIn(brass(67, 0.12f), 0.0f, 0.35f);
    out.MixIn(brass(67, 0.12f), 0.14f, 0.35f);
    out.MixIn(brass(67, 0.12f), 0.28f, 0.35f);
    for (int midi : {72, 76, 79}) out.MixIn(brass(midi, 1.0f), 0.42f, midi == 72 ? 0.35f : 0.22f);
    out.MixIn(Decay(HighPass(Noise(1.0f, 21), 4000), 0.3f), 0.42f, 0.15f); // cymbal
    return Finish(out);
}

std::vector<float> SpeedWhoosh() {
    Synth air = SweptLowPass(SweptLowPass(Noise(0.8f, 31), 300, 6000), 400, 8000).Envelope({0.45f, 0.1f, 0.8f, 0.25f});
    // With a time constant of 0.5 s the saw is still climbing when the 0.8 s end: it reaches about
    // 373 Hz of the 440 aimed at.
    Synth rise = Sweep(Wave::Saw, 110, 440, 0.8f, 0.5f).LowPass(1200).Envelope({0.35f, 0.1f, 0.7f, 0.3f});
    return Finish(Sum({air.Gain(2.5f), rise.Gain(0.35f)}));
}

std::vector<float> PropPickUp() {
    Synth out = Synth::Silence(0.5f);
    out.MixIn(Fade(Decay(Osc(Wave::Square, Hz(84), 0.08f).LowPass(6000), 0.05f), 0.001f, 0.01f), 0, 0.4f);
    out.MixIn(Fade(Decay(Osc(Wave::Square, Hz(91), 0.3f).LowPass(7000), 0.1f), 0.001f, 0.05f), 0.06f, 0.4f);
    // Four chimes a minor third apart, started 50 ms after one another; the last ends at 0.45 s.
    for (int i = 0; i < 4; ++i) out.MixIn(Chime(Hz(96 + 3 * i), 0.2f, 0.06f), 0.1f + 0.05f * i, 0.25f);
    return Finish(out);
}

std::vector<float> BubbleWobble() {
    Synth out = Synth::Silence(0.85f);
    // Each bubble is a sine whose pitch jumps up as it closes.
    const float starts[] = {0.0f, 0.12f, 0.21f, 0.36f, 0.47f, 0.6f};
    const float pitches[] = {380, 520, 450, 610, 500, 700};
    for (int i = 0; i < 6; ++i) {
        Synth bubble = Fade(Decay(Sweep(Wave::Sine, pitches[i] * 0.6f, pitches[i] * 1.6f, 0.14f, 0.04f), 0.05f), 0.002f, 0.03f);
        out.MixIn(bubble, starts[i], 0.5f);
    }
    // Pitch and loudness both wobble at 7 Hz; the zero delay gives the vibrato its full 120 cents
    // from the start.
    Synth wobble = Tremolo(Osc(Wave::Sine, 240, 0.85f, {7, 120, 0}), 7, 0.8f).Envelope({0.05f, 0.2f, 0.6f, 0.3f});
    return Finish(Sum({out, wobble.Gain(0.35f)}));
}

std::vector<float> SlowDownSigh() {
    // Two drooping notes, the second lower and longer: "wah-wahh".
    auto droop = [](float fromHz, float toHz, float seconds) {
        // Tying tau to the length lets both notes cover about 81% of their slide, whatever their
        // duration.
        Synth s = Sweep(Wave::Saw, fromHz, toHz, seconds, seconds * 0.6f);
        return Tremolo(s.LowPass(1400).LowPass(1800), 6, 0.3f).Envelope({0.03f, 0.1f, 0.8f, 0.15f});
    };
    Synth out = droop(Hz(67), Hz(65), 0.35f);
    out.MixIn(droop(Hz(64), Hz(55), 0.8f), 0.4f);
    return Finish(out);
}

std::vector<float> CrashThud() {
    Synth thump = Fade(Decay(Sweep(Wave::Sine, 130, 38, 0.5f, 0.06f), 0.14f), 0.001f, 0.05f);
    Synth crunch = Fade(Decay(BandPass(Noise(0.35f, 41), 300, 5000), 0.07f), 0.001f, 0.05f);
    Synth rattle = Fade(Decay(HighPass(Noise(0.45f, 43), 3000), 0.12f), 0.001f, 0.1f);
    Synth out = Sum({thump, crunch.Gain(0.9f)});
    out.MixIn(rattle, 0.03f, 0.3f);
    return Finish(out);
}

std::vector<float> PageFlip() {
    // Paper: a soft swish that brightens, then the page landing.
    Synth swish = SweptLowPass(HighPass(Noise(0.18f, 51), 800), 1500, 8000).Envelope({0.12f, 0.02f, 0.6f, 0.05f});
    Synth land = Fade(Decay(BandPass(Noise(0.06f, 53), 500, 4000), 0.015f), 0.001f, 0.01f);
    Synth out = swish.Gain(2.2f);
    out.MixIn(land, 0.17f, 0.9f);
    // Sum takes the longest part's length, so the silence pads the clip to 0.3 s after the landing
    // ends at 0.23 s.
    return Finish(Sum({out, Synth::Silence(0.3f)}));
}

std::vector<float> WaterDrop() {
    // The "plop": a sine swept sharply upward as the cavity closes, then a faint second drop.
    Synth drop = Decay(Sweep(Wave::Sine, 700, 2200, 0.16f, 0.025f), 0.045f);
    Synth echo = Decay(Sweep(Wave::Sine, 900, 2600, 0.12f, 0.02f), 0.03f);
    Synth out = Fade(drop, 0.001f, 0.03f);
    out.MixIn(Fade(echo, 0.001f, 0.03f), 0.13f, 0.3f);
    return Finish(Sum({out, Synth::Silence(0.35f)}));
}

} // namespace game::synth
