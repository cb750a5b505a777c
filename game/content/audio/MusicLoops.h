// The three background loops, each a whole number of bars of stereo music whose
// tails wrap into its start: the bright menu theme "MusicBG", the calm grid loop
// "MusicBG_Light" and the driving race loop "MusicBG_Heavy".
#pragma once

#include <vector>

namespace game::synth {

// Loops peak a little below the effects, which must cut through them.
constexpr float kMusicPeak = 0.7f;

// D major, 120 bpm, 8 bars of 4/4 (16 s). Interleaved stereo.
std::vector<float> MenuTheme();
// F major, 90 bpm, 8 bars of 4/4 (21.3 s). Interleaved stereo.
std::vector<float> GridLoop();
// E minor, 144 bpm, 16 bars of 4/4 (26.7 s). Interleaved stereo.
std::vector<float> RaceLoop();

} // namespace game::synth
