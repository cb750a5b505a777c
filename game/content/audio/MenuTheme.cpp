// "MusicBG": the menu theme. D major at 120 bpm, eight bars of I-V-vi-IV then
// I-V-IV-V (D A Bm G | D A G A), the last bar's A leading home to D. Octave-bouncing
// saw bass, a pumping saw pad, plucked eighth-note arpeggios, a square lead with a
// ping-pong echo, and a pop beat with a crash at the top of the loop.
#include <array>

#include "game/content/audio/Instruments.h"
#include "game/content/audio/LoopMix.h"
#include "game/content/audio/MusicLoops.h"

namespace game::synth {

namespace {

constexpr float kBpm = 120;
constexpr int kBars = 8;

struct Chord {
    int root;                   // bass, octave 1-2
    std::array<int, 4> voicing; // pad, around middle C
};

// D, A, Bm, G, D, A, G, A with the inner voices moving as little as possible.
constexpr std::array<Chord, kBars> kChords{{
    {38, {57, 62, 66, 69}},
    {33, {57, 61, 64, 69}},
    {35, {59, 62, 66, 71}},
    {31, {59, 62, 67, 71}},
    {38, {57, 62, 66, 69}},
    {33, {57, 61, 64, 69}},
    {31, {59, 62, 67, 71}},
    {33, {57, 61, 64, 69}},
}};

const std::vector<Note> kMelody{
    {0, 1, 69},    {1, 0.5, 74},    {1.5, 0.5, 76},  {2, 1.5, 78}, {3.5, 0.5, 76}, // D
    {4, 1, 76},    {5, 1, 73},      {6, 1.5, 69},                                  // A
    {8, 0.5, 71},  {8.5, 0.5, 73},  {9, 1, 74},      {10, 1, 78},  {11, 1, 76},    // Bm
    {12, 1.5, 74}, {13.5, 0.5, 71}, {14, 2, 74},                                   // G
    {16, 1, 69},   {17, 0.5, 74},   {17.5, 0.5, 76}, {18, 1, 78},  {19, 1, 81},    // D
    {20, 1, 79},   {21, 0.5, 78},   {21.5, 0.5, 76}, {22, 2, 73},                  // A
    {24, 0.5, 71}, {24.5, 0.5, 74}, {25, 1, 79},     {26, 1, 78},  {27, 1, 76},    // G
    {28, 1, 76},   {29, 0.5, 78},   {29.5, 0.5, 76}, {30, 1, 73},  {31, 1, 69},    // A
};

LoopMix Drums() {
    LoopMix mix(kBpm, 4, kBars);
    std::uint32_t seed = 100;
    const engine::Synth kick = Kick();
    for (int bar = 0; bar < kBars; ++bar) {
        const double b = bar * 4.0;
        for (double k : {0.0, 2.0, 2.5}) mix.Add(kick, b + k, k == 2.5 ? 0.6f : 1.0f);
        for (double s : {1.0, 3.0}) {
            mix.Add(Snare(seed++), b + s, 0.45f);
            mix.Add(Clap(seed++), b + s, 0.35f, 0.1f);
        }
        for (int e = 0; e < 8; ++e) {
            const bool open = e == 7 && bar % 2 == 1;
            mix.Add(open ? OpenHat(seed++) : ClosedHat(seed++), b + e * 0.5, e % 2 ? 0.32f : 0.2f, 0.35f);
        }
    }
    // A two-snare pick-up into the top, where the crash lands.
    mix.Add(Snare(seed++), 31.5, 0.3f);
    mix.Add(Snare(seed++), 31.75, 0.4f);
    mix.Add(Crash(seed++), 0, 0.35f, -0.3f);
    return mix;
}

LoopMix BassLine() {
    LoopMix mix(kBpm, 4, kBars);
    std::vector<Note> notes;
    for (int bar = 0; bar < kBars; ++bar)
        for (int e = 0; e < 8; ++e)
            notes.push_back({bar * 4.0 + e * 0.5, 0.4, kChords[bar].root + (e % 2 ? 12 : 0), e % 2 ? 0.8f : 1.0f});
    SoundCache<int> basses;
    Play(
        mix, notes,
        [&](const Note& n, float held) -> const engine::Synth& {
            return basses.Get(n.midi, [&] { return Bass(n.midi, held, 5.0f); });
        },
        1.0f);
    return mix;
}

LoopMix Harmony() {
    LoopMix pad(kBpm, 4, kBars);
    SoundCache<std::array<int, 4>> chords;
    for (int bar = 0; bar < kBars; ++bar) {
        const auto& v = kChords[bar].voicing;
        const float held = static_cast<float>(4 * pad.BeatSeconds()) - 0.05f;
        pad.Add(chords.Get(v, [&] { return Pad({v.begin(), v.end()}, held, 2600, 0.04f, 0.35f); }), bar * 4.0, 1.0f);
    }
    pad.Pump(1, 0.45f, 0.16f);

    LoopMix arp(kBpm, 4, kBars);
    static constexpr std::array<int, 8> kPattern{1, 2, 3, 2, 0, 2, 3, 1};
    std::uint32_t seed = 300;
    for (int bar = 0; bar < kBars; ++bar)
        for (int e = 0; e < 8; ++e) {
            const int midi = kChords[bar].voicing[kPattern[e]] + 12;
            arp.Add(PluckNote(midi, 0.3f, seed++), bar * 4.0 + e * 0.5, e % 2 ? 0.6f : 0.8f, e % 2 ? 0.45f : -0.45f);
        }
    pad.MixIn(arp, 0.9f);
    return pad;
}

LoopMix Melody() {
    LoopMix mix(kBpm, 4, kBars);
    Play(
        mix, kMelody, [](const Note& n, float held) { return Lead(Wave::Square, n.midi, held, 3200); }, 1.0f);
    mix.PingPong(0.75, 0.45f, 4, 0.32f);
    return mix;
}

} // namespace

std::vector<float> MenuTheme() {
    LoopMix song = Drums();
    song.MixIn(BassLine(), 0.55f);
    song.MixIn(Harmony(), 0.5f);
    song.MixIn(Melody(), 0.5f);
    return song.Interleaved(kMusicPeak);
}

} // namespace game::synth
