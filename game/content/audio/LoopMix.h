// A stereo music loop under construction. Parts are laid in at beat positions,
// and whatever rings past the end wraps round into the start, so the finished
// loop joins itself without a seam. Effects (echo, pumping) work round the loop too.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "engine/audio/Synth.h"

namespace game::synth {

// A note of a part: where it starts and how long it is held, in beats.
struct Note {
    double beat;
    double length;
    int midi;
    float velocity = 1;
};

class LoopMix {
public:
    LoopMix(float bpm, int beatsPerBar, int bars);

    double BeatSeconds() const { return m_beatFrames / engine::Synth::kRate; }
    int Beats() const { return m_beats; }
    size_t Frames() const { return m_left.size(); }

    // `pan` runs from -1 (left) to 1 (right), at equal power.
    void Add(const engine::Synth& part, double beat, float gain = 1, float pan = 0);
    // Echoes `delayBeats` apart, each `feedback` times the last, alternating sides.
    void PingPong(double delayBeats, float feedback, int repeats, float wet);
    // Ducks the level at every `everyBeats` by `depth`, recovering with time constant `recover` (s).
    void Pump(double everyBeats, float depth, float recover);
    // Adds a mix of the same tempo and length.
    void MixIn(const LoopMix& other, float gain = 1);

    // Interleaved left/right, scaled so the loudest sample is `peak`.
    std::vector<float> Interleaved(float peak) const;

private:
    size_t FrameAt(double beat) const;

    double m_beatFrames;
    int m_beats;
    std::vector<float> m_left;
    std::vector<float> m_right;
};

// Renders each distinct sound once: a loop repeats the same hits and chords many times.
template <class Key> class SoundCache {
public:
    template <class Make> const engine::Synth& Get(const Key& key, Make make) {
        auto it = m_sounds.find(key);
        if (it == m_sounds.end()) it = m_sounds.emplace(key, make()).first;
        return it->second;
    }

private:
    std::map<Key, engine::Synth> m_sounds;
};

// Lays a part in note by note; `voice(note, heldSeconds)` renders each one.
template <class Voice> void Play(LoopMix& mix, const std::vector<Note>& notes, Voice voice, float gain, float pan = 0) {
    for (const Note& n : notes)
        mix.Add(voice(n, static_cast<float>(n.length * mix.BeatSeconds())), n.beat, gain * n.velocity, pan);
}

} // namespace game::synth
