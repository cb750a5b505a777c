// "MusicBG_Light": the calm loop on the starting grid. F major at 90 bpm, eight
// bars of Fmaj7 Am7 Dm7 Bbmaj7 | Fmaj7 Am7 Gm7 C, the C pulling back to F. A round
// sub bass, a slow warm pad, electric-piano broken chords with echoes, an airy flute
// melody, and a soft kick, rim and shaker groove.
#include <array>

#include "game/content/audio/Instruments.h"
#include "game/content/audio/LoopMix.h"
#include "game/content/audio/MusicLoops.h"

namespace game::synth {

namespace {

constexpr float kBpm = 90;
constexpr int kBars = 8;

struct Chord {
    int root;
    int fifth;
    std::array<int, 4> voicing;
};

constexpr std::array<Chord, kBars> kChords{{
    {41, 48, {57, 60, 64, 65}}, // Fmaj7
    {45, 52, {55, 60, 64, 69}}, // Am7
    {38, 45, {57, 60, 65, 69}}, // Dm7
    {46, 41, {57, 62, 65, 70}}, // Bbmaj7
    {41, 48, {57, 60, 64, 65}}, // Fmaj7
    {45, 52, {55, 60, 64, 69}}, // Am7
    {43, 50, {58, 62, 65, 67}}, // Gm7
    {36, 43, {55, 60, 64, 67}}, // C
}};

const std::vector<Note> kMelody{
    {0, 1.5, 72},  {1.5, 0.5, 69},  {2, 2, 76},               // Fmaj7
    {4, 1, 69},    {5, 1, 72},      {6, 2, 76},               // Am7
    {8, 1.5, 77},  {9.5, 0.5, 76},  {10, 1, 74}, {11, 1, 72}, // Dm7
    {12, 3, 74},                                              // Bbmaj7
    {16, 1.5, 72}, {17.5, 0.5, 69}, {18, 1, 72}, {19, 1, 77}, // Fmaj7
    {20, 2, 76},   {22, 1, 79},     {23, 1, 76},              // Am7
    {24, 1.5, 74}, {25.5, 0.5, 77}, {26, 1, 70}, {27, 1, 74}, // Gm7
    {28, 3, 72},                                              // C
};

LoopMix Drums() {
    LoopMix mix(kBpm, 4, kBars);
    std::uint32_t seed = 500;
    const engine::Synth kick = Kick(120, 45, 0.3f);
    for (int bar = 0; bar < kBars; ++bar) {
        const double b = bar * 4.0;
        mix.Add(kick, b, 0.8f);
        mix.Add(kick, b + 2.5, 0.55f);
        mix.Add(Rim(seed++), b + 3, 0.35f, 0.25f);
        if (bar % 2 == 1) mix.Add(Rim(seed++), b + 1.75, 0.18f, 0.25f);
        for (int e = 0; e < 8; ++e) mix.Add(Shaker(seed++), b + e * 0.5, e % 2 ? 0.2f : 0.1f, -0.4f);
    }
    return mix;
}

LoopMix BassLine() {
    LoopMix mix(kBpm, 4, kBars);
    std::vector<Note> notes;
    for (int bar = 0; bar < kBars; ++bar) {
        notes.push_back({bar * 4.0, 2.3, kChords[bar].root});
        notes.push_back({bar * 4.0 + 2.5, 1.3, kChords[bar].fifth, 0.8f});
    }
    SoundCache<std::pair<int, double>> basses;
    Play(
        mix, notes,
        [&](const Note& n, float held) -> const engine::Synth& {
            return basses.Get({n.midi, n.length}, [&] { return SubBass(n.midi, held); });
        },
        1.0f);
    return mix;
}

LoopMix Harmony() {
    LoopMix pad(kBpm, 4, kBars);
    SoundCache<std::array<int, 4>> chords;
    for (int bar = 0; bar < kBars; ++bar) {
        const auto& v = kChords[bar].voicing;
        const float held = static_cast<float>(4 * pad.BeatSeconds()) - 0.3f;
        pad.Add(chords.Get(v, [&] { return Pad({v.begin(), v.end()}, held, 1100, 0.7f, 0.9f); }), bar * 4.0, 1.0f);
    }

    // Broken chords on the piano: low, high, middle, high, answered by the echo.
    LoopMix keys(kBpm, 4, kBars);
    SoundCache<int> tones;
    static constexpr std::array<double, 4> kWhen{0, 1, 1.5, 2.5};
    static constexpr std::array<int, 4> kWhich{0, 3, 1, 2};
    for (int bar = 0; bar < kBars; ++bar)
        for (size_t k = 0; k < kWhen.size(); ++k) {
            const int midi = kChords[bar].voicing[kWhich[k]] + 12;
            keys.Add(tones.Get(midi, [&] { return Keys(midi, 0.5f); }), bar * 4.0 + kWhen[k], k == 0 ? 0.8f : 0.6f,
                     k % 2 ? 0.3f : -0.3f);
        }
    keys.PingPong(1.5, 0.4f, 3, 0.35f);
    pad.MixIn(keys, 0.55f);
    return pad;
}

LoopMix Melody() {
    LoopMix mix(kBpm, 4, kBars);
    std::uint32_t seed = 700;
    Play(
        mix, kMelody, [&](const Note& n, float held) { return Flute(n.midi, held, seed++); }, 1.0f, 0.1f);
    mix.PingPong(0.75, 0.4f, 3, 0.3f);
    return mix;
}

} // namespace

std::vector<float> GridLoop() {
    LoopMix song = Drums();
    song.MixIn(BassLine(), 0.6f);
    song.MixIn(Harmony(), 0.6f);
    song.MixIn(Melody(), 0.42f);
    return song.Interleaved(kMusicPeak);
}

} // namespace game::synth
