// The instruments of the music loops: drums made from noise and pitched sines,
// basses, pads, plucks, leads and keys. Each renders one hit or one note as a mono
// engine::Synth at about full scale; the loops set the levels when they lay them in.
// `seconds` is how long a note is held; the release rings on after it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/Synth.h"
#include "game/content/audio/SynthTools.h"

namespace game::synth {

float Hz(int midi);

engine::Synth Kick(float startHz = 160, float endHz = 48, float decay = 0.22f);
engine::Synth Snare(std::uint32_t seed);
engine::Synth Clap(std::uint32_t seed);
engine::Synth ClosedHat(std::uint32_t seed);
engine::Synth OpenHat(std::uint32_t seed);
engine::Synth Shaker(std::uint32_t seed);
engine::Synth Crash(std::uint32_t seed);
engine::Synth Rim(std::uint32_t seed);

// Saw bass through a low-pass `brightness` times its pitch, over a sine an octave down.
engine::Synth Bass(int midi, float seconds, float brightness);
// Round sine-and-triangle bass for the quiet loop.
engine::Synth SubBass(int midi, float seconds);
// Detuned saws, three per note, darkened to `cutoffHz`, with a slow swell.
engine::Synth Pad(const std::vector<int>& chord, float seconds, float cutoffHz, float attack, float release);
// Plucked string.
engine::Synth PluckNote(int midi, float seconds, std::uint32_t seed);
// Lead voice of `wave` with vibrato, darkened to `cutoffHz`.
engine::Synth Lead(Wave wave, int midi, float seconds, float cutoffHz);
// Electric-piano tone (FM, ratio 1).
engine::Synth Keys(int midi, float seconds);
// Airy sine lead with a breath of noise.
engine::Synth Flute(int midi, float seconds, std::uint32_t seed);

} // namespace game::synth
