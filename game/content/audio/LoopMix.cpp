/*
 * Keeps a loop as two equally long sample buffers whose length is fixed at construction, and
 * treats them as a ring. Parts are summed in first; echo and pumping then rework whatever the
 * buffers hold at that moment, so anything added later stays dry. Submixes are balanced against
 * each other through MixIn, and the final level is set only on export.
 */
#include "game/content/audio/LoopMix.h"

#include <algorithm>
#include <cmath>

#include "game/content/audio/SynthTools.h"

namespace game::synth {

LoopMix::LoopMix(float bpm, int beatsPerBar, int bars)
    : m_beatFrames(60.0 * engine::Synth::kRate / bpm), m_beats(beatsPerBar * bars) {
    // Rounded once for the whole loop, so a fractional beat length does not build up an error bar
    // by bar.
    const auto frames = static_cast<size_t>(std::llround(m_beatFrames * m_beats));
    m_left.assign(frames, 0.0f);
    m_right.assign(frames, 0.0f);
}

size_t LoopMix::FrameAt(double beat) const {
    const double frames = static_cast<double>(m_left.size());
    double at = std::fmod(beat * m_beatFrames, frames);
    if (at < 0) at += frames;
    // Rounding can land exactly on the loop's length, which the modulo turns into frame 0. A
    // negative beat has already been counted back from the end.
    return static_cast<size_t>(std::llround(at)) % m_left.size();
}

void LoopMix::Add(const engine::Synth& part, double beat, float gain, float pan) {
    // Maps pan to a quarter circle: -1 gives left only, 0 gives about 0.707 on both sides, so the
    // summed power stays the same.
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * 0.25 * 3.141592653589793;
    const float left = gain * static_cast<float>(std::cos(angle));
    const float right = gain * static_cast<float>(std::sin(angle));
    const size_t n = m_left.size();
    size_t at = FrameAt(beat);
    for (float s : part.Samples()) {
        m_left[at] += s * left;
        m_right[at] += s * right;
        if (++at == n) at = 0;
    }
}

void LoopMix::PingPong(double delayBeats, float feedback, int repeats, float wet) {
    const size_t n = m_left.size();
    const size_t delay = static_cast<size_t>(std::llround(delayBeats * m_beatFrames)) % n;
    // Echoes are written to copies while the dry buffers are read, so no echo feeds another. Wet
    // 0.32 with feedback 0.45 gives 0.32, 0.144, 0.065 and so on.
    std::vector<float> left = m_left, right = m_right;
    float level = wet;
    for (int k = 1; k <= repeats; ++k, level *= feedback) {
        const size_t shift = (delay * static_cast<size_t>(k)) % n;
        // Odd echoes cross to the other side, so the repeats bounce left and right.
        const std::vector<float>& fromLeft = k % 2 ? m_right : m_left;
        const std::vector<float>& fromRight = k % 2 ? m_left : m_right;
        for (size_t i = 0; i < n; ++i) {
            const size_t src = (i + n - shift) % n;
            left[i] += level * fromLeft[src];
            right[i] += level * fromRight[src];
        }
    }
    m_left = std::move(left);
    m_right = std::move(right);
}

void LoopMix::Pump(double everyBeats, float depth, float recover) {
    // `everyBeats` should divide the loop's beats evenly, or the last dip is cut short at the
    // seam.
    const double period = everyBeats * m_beatFrames;
    const double k = 1.0 / (std::max(recover, 1e-3f) * engine::Synth::kRate);
    const double attack = 0.004 * engine::Synth::kRate; // a dip, not a step: a step would click
    for (size_t i = 0; i < m_left.size(); ++i) {
        const double since = std::fmod(static_cast<double>(i), period);
        const float g = static_cast<float>(1.0 - depth * std::min(1.0, since / attack) * std::exp(-since * k));
        m_left[i] *= g;
        m_right[i] *= g;
    }
}

void LoopMix::MixIn(const LoopMix& other, float gain) {
    const size_t n = std::min(m_left.size(), other.m_left.size());
    for (size_t i = 0; i < n; ++i) {
        m_left[i] += gain * other.m_left[i];
        m_right[i] += gain * other.m_right[i];
    }
}

std::vector<float> LoopMix::Interleaved(float peak) const {
    std::vector<float> out(m_left.size() * 2);
    for (size_t i = 0; i < m_left.size(); ++i) {
        out[2 * i] = m_left[i];
        out[2 * i + 1] = m_right[i];
    }
    // Both sides are scaled together, which keeps the stereo balance; the gains used earlier
    // therefore set only relative levels.
    Normalize(out, peak);
    return out;
}

} // namespace game::synth
