/*
 * Checks that a loop mix is circular: sound running past the end returns at the start, for notes
 * and for echoes. Each test puts one sine into a two-second loop and measures the energy of each
 * channel in chosen time windows.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/content/audio/LoopMix.h"
#include "game/content/audio/SynthTools.h"

using game::synth::LoopMix;

namespace {

// Sum of squares of one channel in interleaved stereo. Times are cut down to whole frames and the
// end frame is excluded, so adjoining windows share no sample.
double Energy(const std::vector<float>& interleaved, int channel, double fromSeconds, double toSeconds) {
    double sum = 0;
    for (auto i = static_cast<size_t>(fromSeconds * engine::Synth::kRate);
         i < static_cast<size_t>(toSeconds * engine::Synth::kRate); ++i)
        sum += static_cast<double>(interleaved[2 * i + static_cast<size_t>(channel)]) *
               interleaved[2 * i + static_cast<size_t>(channel)];
    return sum;
}

// One bar of 4/4 at 120 bpm: two seconds.
TEST(AudioContentLoopMix, ANoteRingingPastTheEndCarriesOnAtTheStart) {
    LoopMix mix(120, 4, 1);
    ASSERT_EQ(mix.Frames(), 2u * engine::Synth::kRate);
    mix.Add(game::synth::Osc(game::synth::Wave::Sine, 441, 1.0f), 3.0); // 1.5 s to 2.5 s
    const std::vector<float> out = mix.Interleaved(1.0f);

    const size_t last = mix.Frames() - 1;
    const float step = static_cast<float>(2 * 3.141592653589793 * 441 / engine::Synth::kRate); // largest step of a unit sine
    for (int c = 0; c < 2; ++c) {
        // The jump from the last frame to the first may be no larger than the tone's own steepest
        // step.
        EXPECT_LE(std::abs(out[static_cast<size_t>(c)] - out[2 * last + static_cast<size_t>(c)]), step * 1.01f);
        // The one-second tone is split evenly by the loop's end.
        EXPECT_NEAR(Energy(out, c, 0.0, 0.5), Energy(out, c, 1.5, 2.0), Energy(out, c, 1.5, 2.0) * 0.02);
        EXPECT_EQ(Energy(out, c, 0.51, 1.49), 0.0);
    }
}

TEST(AudioContentLoopMix, EchoesWrapRoundAndBounceToTheOtherSide) {
    LoopMix mix(120, 4, 1);
    mix.Add(game::synth::Osc(game::synth::Wave::Sine, 441, 0.1f), 3.5, 1.0f, -1.0f); // hard left, 1.75 s
    mix.PingPong(1.0, 0.5f, 1, 0.5f);                                                // one echo 0.5 s later: 0.25 s
    const std::vector<float> out = mix.Interleaved(1.0f);
    EXPECT_GT(Energy(out, 1, 0.25, 0.35), 0.0) << "the echo lands on the right, past the end of the loop";
    // Exactly zero: nothing of the echo may stay on the note's own side.
    EXPECT_EQ(Energy(out, 0, 0.25, 0.35), 0.0);
    EXPECT_NEAR(Energy(out, 1, 0.25, 0.35), 0.25 * Energy(out, 0, 1.75, 1.85),
                0.01 * Energy(out, 0, 1.75, 1.85)); // wet 0.5: a quarter of the energy
}

} // namespace
