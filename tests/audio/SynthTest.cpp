/*
 * Judges generated sound by measuring it instead of comparing it with stored recordings. Each test
 * builds a Synth through chained calls, then checks pitch by counting zero crossings, loudness by
 * root mean square, or single samples at positions worked out from the 44100 Hz rate. The tests
 * share only the two measuring helpers and no state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/Synth.h"

using namespace engine;

namespace {

// Upward zero crossings per second: the pitch of a periodic signal.
float Pitch(const std::vector<float>& s, size_t from = 0, size_t to = 0) {
    // Zero stands for the end of the signal, so callers can give just a start.
    if (to == 0) to = s.size();
    int crossings = 0;
    // Starts one past from because each step looks back a sample. A wave that begins at zero has
    // no negative sample before it, so its first rise is not counted.
    for (size_t i = from + 1; i < to; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
    // Divides by the window's length in seconds: 23 crossings in 4410 samples, or 0.1 s, give 230
    // Hz. Such a short window resolves only steps of 10 Hz.
    return crossings / (static_cast<float>(to - from) / Synth::kRate);
}

// The start must lie below the sample count, or the division has nothing to average.
float Rms(const std::vector<float>& s, size_t from = 0) {
    double sum = 0;
    for (size_t i = from; i < s.size(); ++i) sum += static_cast<double>(s[i]) * s[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size() - from)));
}

TEST(AudioSynth, OscillatorsPlayTheirPitchAtFullScale) {
    struct Case {
        Waveform wave;
        float rms; // of a full-scale wave
    };
    // A sine's level is 1/√2 and a square's is 1, while saw and triangle spread evenly over the
    // range and give 1/√3.
    const Case cases[] = {{Waveform::Sine, 0.7071f}, {Waveform::Square, 1.0f}, {Waveform::Saw, 0.5774f},
                          {Waveform::Triangle, 0.5774f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.wave));
        // At 441 Hz a period is exactly 100 samples.
        Synth tone = Synth::Tone(c.wave, 441, 1.0f);
        EXPECT_EQ(tone.SampleCount(), 44100u);
        EXPECT_NEAR(Pitch(tone.Samples()), 441, 2);
        EXPECT_NEAR(Rms(tone.Samples()), c.rms, 0.01f);
        EXPECT_LE(tone.Peak(), 1.0f);
    }
}

TEST(AudioSynth, NoiseIsSeededAndDeterministic) {
    auto a = Synth::Tone(Waveform::Noise, 0, 0.1f, 7).Samples();
    EXPECT_EQ(a, Synth::Tone(Waveform::Noise, 0, 0.1f, 7).Samples());
    EXPECT_NE(a, Synth::Tone(Waveform::Noise, 0, 0.1f, 8).Samples());
    EXPECT_NEAR(Rms(a), 0.577f, 0.03f); // uniform on [-1, 1)
    // Pitched noise holds each value for a period: 100 Hz gives 441 equal samples in a row.
    auto held = Synth::Tone(Waveform::Noise, 100, 0.1f, 7).Samples();
    EXPECT_EQ(held[0], held[440]);
    EXPECT_NE(held[440], held[441]);
}

TEST(AudioSynth, SlideGlidesBetweenPitches) {
    auto s = Synth::Slide(Waveform::Sine, 200, 800, 1.0f).Samples();
    // Over the first tenth the pitch climbs from 200 to 260 Hz, averaging 230; the last tenth
    // averages 770 in the same way.
    EXPECT_NEAR(Pitch(s, 0, 4410), 230, 25);
    EXPECT_NEAR(Pitch(s, s.size() - 4410), 770, 25);
}

TEST(AudioSynth, EnvelopeShapesAttackDecaySustainRelease) {
    // A full-scale square has magnitude 1 throughout, so the absolute sample value is the envelope
    // itself. It rises until 0.1 s, falls to 0.5 by 0.2 s, holds until 0.8 s and fades out by 1 s,
    // which gives 0.25 at 0.9 s.
    auto s = Synth::Tone(Waveform::Square, 100, 1.0f)
                 .Envelope({.attack = 0.1f, .decay = 0.1f, .sustain = 0.5f, .release = 0.2f})
                 .Samples();
    auto level = [&](float t) { return std::abs(s[static_cast<size_t>(t * Synth::kRate)]); };
    EXPECT_NEAR(level(0.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(level(0.05f), 0.5f, 1e-2f);
    EXPECT_NEAR(level(0.1f), 1.0f, 1e-2f);
    EXPECT_NEAR(level(0.15f), 0.75f, 1e-2f);
    EXPECT_NEAR(level(0.5f), 0.5f, 1e-3f);
    EXPECT_NEAR(level(0.9f), 0.25f, 1e-2f);
    EXPECT_NEAR(std::abs(s.back()), 0.0f, 1e-3f);

    // Phases longer than the sound shrink in proportion: still rises, still ends silent.
    auto blip = Synth::Tone(Waveform::Square, 1000, 0.04f).Envelope({0.1f, 0.1f, 0.5f, 0.2f}).Samples();
    EXPECT_NEAR(std::abs(blip[static_cast<size_t>(0.01f * Synth::kRate)]), 1.0f, 0.05f);
    EXPECT_NEAR(std::abs(blip.back()), 0.0f, 1e-2f);
}

TEST(AudioSynth, MixSumsWithClippingAndAppendConcatenates) {
    Synth loud = Synth::Tone(Waveform::Square, 100, 0.1f).Gain(0.8f);
    // Two layers of 0.8 would sum to 1.6, so the peak of 1.0 shows the clipping. The silence
    // outlasts them, leaving the final sample at zero.
    Synth mixed = Synth::Mix({loud, loud, Synth::Silence(0.2f)});
    EXPECT_EQ(mixed.SampleCount(), Synth::Silence(0.2f).SampleCount()); // as long as the longest
    EXPECT_FLOAT_EQ(mixed.Peak(), 1.0f);
    EXPECT_FLOAT_EQ(mixed.Samples()[10], 1.0f);
    EXPECT_FLOAT_EQ(mixed.Samples().back(), 0.0f);

    // Starts at 0.05 s, which is sample 2205, and halves the level: 0.8 × 0.5 = 0.4. The sound
    // grows to 0.05 + 0.1 = 0.15 s to hold it.
    Synth later = Synth::Silence(0.1f).MixIn(loud, 0.05f, 0.5f);
    EXPECT_NEAR(later.Length(), 0.15f, 1e-4f);
    EXPECT_FLOAT_EQ(later.Samples()[100], 0.0f);
    EXPECT_FLOAT_EQ(later.Samples()[2205 + 10], 0.4f);

    Synth joined = Synth::Concatenate({Synth::Silence(0.1f), loud});
    EXPECT_EQ(joined.SampleCount(), 2u * 4410u);
    // Each part is 4410 samples long, so these two indices are the last silent sample and the
    // first loud one.
    EXPECT_FLOAT_EQ(joined.Samples()[4409], 0.0f);
    EXPECT_FLOAT_EQ(joined.Samples()[4410], 0.8f);
}

TEST(AudioSynth, LowPassDampsHighFrequenciesMore) {
    // Measuring from sample 4410 skips the first 0.1 s, while the filter settles. An undamped sine
    // would read about 0.707.
    const float low = Rms(Synth::Tone(Waveform::Sine, 100, 0.5f).LowPass(1000).Samples(), 4410);
    const float high = Rms(Synth::Tone(Waveform::Sine, 8000, 0.5f).LowPass(1000).Samples(), 4410);
    EXPECT_GT(low, 0.68f);
    EXPECT_LT(high, 0.15f);
}

TEST(AudioSynth, ToClipMakesAClampedMonoClip) {
    // A gain of 3 pushes the wave beyond full scale, so a first sample of 1.0 shows the clamping.
    auto clip = Synth::Tone(Waveform::Square, 100, 0.5f).Gain(3).ToClip("Horn");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "Horn");
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Frequency(), AudioClip::kMixerRate);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_FLOAT_EQ(clip->Samples()[0], 1.0f);
    // Twelve semitones above note 69, the 440 Hz A, is an octave, which doubles the frequency.
    EXPECT_NEAR(Synth::NoteHz(69 + 12), 880.0f, 1e-3f);
}

} // namespace
