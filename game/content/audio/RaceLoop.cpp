// "MusicBG_Heavy": the race loop. E minor at 144 bpm, sixteen bars: Em C G D |
// Em C Am B twice, the B major (harmonic minor's dominant) driving back to Em. A
// chugging eighth-note saw bass, a pumping power pad, a saw lead riff and in the
// second half a higher answer over a sixteenth-note pluck arpeggio, four-on-the-floor
// kicks with a backbeat, sixteenth hats, crashes on bars 1 and 9 and a snare fill home.
#include <array>

#include "game/content/audio/Instruments.h"
#include "game/content/audio/LoopMix.h"
#include "game/content/audio/MusicLoops.h"

namespace game::synth {

namespace {

constexpr float kBpm = 144;
constexpr int kBars = 16;

struct Chord {
    int root;
    std::array<int, 4> voicing;
};

constexpr std::array<Chord, 8> kChords{{
    {40, {52, 55, 59, 64}}, // Em
    {36, {52, 55, 60, 64}}, // C
    {43, {50, 55, 59, 62}}, // G
    {38, {50, 54, 57, 62}}, // D
    {40, {52, 55, 59, 64}}, // Em
    {36, {52, 55, 60, 64}}, // C
    {33, {52, 57, 60, 64}}, // Am
    {35, {51, 54, 59, 63}}, // B
}};

const Chord& ChordOf(int bar) { return kChords[static_cast<size_t>(bar % 8)]; }

const std::vector<Note> kRiff{
    {0, 0.5, 76},  {0.5, 0.5, 76},  {1, 0.5, 71},    {1.5, 0.5, 76},  {2, 1, 79},     {3, 0.5, 78},  {3.5, 0.5, 76},  // Em
    {4, 1, 76},    {5, 0.5, 79},    {5.5, 0.5, 76},  {6, 1.5, 72},    {7.5, 0.5, 71},                                 // C
    {8, 0.5, 74},  {8.5, 0.5, 74},  {9, 0.5, 71},    {9.5, 0.5, 74},  {10, 1, 79},    {11, 0.5, 78}, {11.5, 0.5, 79}, // G
    {12, 1.5, 81}, {13.5, 0.5, 78}, {14, 2, 74},                                                                      // D
    {16, 0.5, 76}, {16.5, 0.5, 76}, {17, 0.5, 71},   {17.5, 0.5, 76}, {18, 1, 79},    {19, 0.5, 78}, {19.5, 0.5, 76}, // Em
    {20, 1, 76},   {21, 0.5, 79},   {21.5, 0.5, 81}, {22, 1, 79},     {23, 1, 76},                                    // C
    {24, 1, 81},   {25, 0.5, 79},   {25.5, 0.5, 76}, {26, 1, 72},     {27, 1, 69},                                    // Am
    {28, 0.5, 71}, {28.5, 0.5, 75}, {29, 1, 78},     {30, 1, 75},     {31, 1, 71},                                    // B
};

const std::vector<Note> kAnswer{
    {32, 1.5, 71}, {33.5, 0.5, 76}, {34, 2, 79},                                              // Em
    {36, 1.5, 79}, {37.5, 0.5, 76}, {38, 2, 72},                                              // C
    {40, 1.5, 74}, {41.5, 0.5, 79}, {42, 2, 83},                                              // G
    {44, 1.5, 81}, {45.5, 0.5, 78}, {46, 2, 74},                                              // D
    {48, 0.5, 76}, {48.5, 0.5, 79}, {49, 1, 83}, {50, 0.5, 81}, {50.5, 0.5, 79}, {51, 1, 76}, // Em
    {52, 1, 79},   {53, 1, 76},     {54, 1, 72}, {55, 1, 76},                                 // C
    {56, 1.5, 81}, {57.5, 0.5, 79}, {58, 1, 76}, {59, 1, 72},                                 // Am
    {60, 1, 75},   {61, 1, 78},     {62, 1, 83}, {63, 0.5, 78}, {63.5, 0.5, 75},              // B
};

LoopMix Drums() {
    LoopMix mix(kBpm, 4, kBars);
    std::uint32_t seed = 900;
    static constexpr std::array<float, 4> kHatAccent{0.16f, 0.08f, 0.26f, 0.1f};
    const engine::Synth kick = Kick(170, 50, 0.2f);
    for (int bar = 0; bar < kBars; ++bar) {
        const double b = bar * 4.0;
        for (int k = 0; k < 4; ++k) mix.Add(kick, b + k, 1.0f);
        for (double s : {1.0, 3.0}) {
            mix.Add(Snare(seed++), b + s, 0.6f);
            mix.Add(Clap(seed++), b + s, 0.25f, -0.1f);
        }
        for (int s = 0; s < 16; ++s) {
            if (s == 14) continue; // the open hat's place
            mix.Add(ClosedHat(seed++), b + s * 0.25, kHatAccent[s % 4], 0.3f);
        }
        mix.Add(OpenHat(seed++), b + 3.5, 0.2f, 0.3f);
    }
    for (double s : {7 * 4 + 3.5, 7 * 4 + 3.75}) mix.Add(Snare(seed++), s, 0.35f);
    for (double s : {63.0, 63.25, 63.5, 63.75}) mix.Add(Snare(seed++), s, 0.3f + 0.08f * static_cast<float>(s - 63));
    mix.Add(Crash(seed++), 0, 0.4f, -0.35f);
    mix.Add(Crash(seed++), 32, 0.35f, 0.35f);
    return mix;
}

LoopMix BassLine() {
    LoopMix mix(kBpm, 4, kBars);
    std::vector<Note> notes;
    for (int bar = 0; bar < kBars; ++bar)
        for (int e = 0; e < 8; ++e) {
            const int lift = e == 3 || e == 7 ? 12 : 0;
            notes.push_back({bar * 4.0 + e * 0.5, 0.38, ChordOf(bar).root + lift, e % 2 ? 0.75f : 1.0f});
        }
    SoundCache<int> basses;
    Play(
        mix, notes,
        [&](const Note& n, float held) -> const engine::Synth& {
            return basses.Get(n.midi, [&] { return Bass(n.midi, held, 7.0f); });
        },
        1.0f);
    mix.Pump(1, 0.35f, 0.09f);
    return mix;
}

LoopMix Harmony() {
    LoopMix pad(kBpm, 4, kBars);
    SoundCache<std::array<int, 4>> chords;
    for (int bar = 0; bar < kBars; ++bar) {
        const auto& v = ChordOf(bar).voicing;
        const float held = static_cast<float>(4 * pad.BeatSeconds()) - 0.05f;
        pad.Add(chords.Get(v, [&] { return Pad({v.begin(), v.end()}, held, 3000, 0.02f, 0.25f); }), bar * 4.0, 1.0f);
    }
    pad.Pump(1, 0.7f, 0.12f);

    // The second half climbs: sixteenth-note plucks up and down the chord.
    LoopMix arp(kBpm, 4, kBars);
    static constexpr std::array<int, 8> kPattern{0, 1, 2, 3, 2, 3, 1, 2};
    std::uint32_t seed = 1100;
    for (int bar = 8; bar < kBars; ++bar)
        for (int s = 0; s < 16; ++s) {
            const int midi = ChordOf(bar).voicing[kPattern[s % 8]] + 12;
            arp.Add(PluckNote(midi, 0.12f, seed++), bar * 4.0 + s * 0.25, s % 4 == 0 ? 0.8f : 0.5f, s % 2 ? 0.5f : -0.5f);
        }
    pad.MixIn(arp, 0.7f);
    return pad;
}

LoopMix Melody() {
    LoopMix mix(kBpm, 4, kBars);
    auto voice = [](const Note& n, float held) { return Lead(Wave::Saw, n.midi, held, 4200); };
    Play(mix, kRiff, voice, 1.0f, -0.05f);
    Play(mix, kAnswer, voice, 0.9f, 0.05f);
    mix.PingPong(0.75, 0.4f, 3, 0.25f);
    return mix;
}

} // namespace

std::vector<float> RaceLoop() {
    LoopMix song = Drums();
    song.MixIn(BassLine(), 0.45f);
    song.MixIn(Harmony(), 0.45f);
    song.MixIn(Melody(), 0.6f);
    return song.Interleaved(kMusicPeak);
}

} // namespace game::synth
