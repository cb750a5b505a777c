// A race scene running without a window or a sound device: a runtime with input,
// UI, physics and silent audio, the race content registered, a seed, and the race
// scene loaded. For the scenario suites, the benchmark and tools.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Runtime.h"

namespace engine {
class AudioSystem;
class InputSystem;
class PhysicsWorld;
} // namespace engine

namespace game {

class HeadlessRace {
public:
    static constexpr float FrameTime = 1.0f / 60;

    // Registers the race content (unless already there), seeds the random source
    // and builds the race scene; the first frame has not run yet. Without the UI
    // system the screen is not laid out (simulation only).
    explicit HeadlessRace(std::uint64_t seed, bool withUi = true);
    ~HeadlessRace();
    HeadlessRace(const HeadlessRace&) = delete;
    HeadlessRace& operator=(const HeadlessRace&) = delete;

    engine::Runtime& Runtime() { return m_runtime; }
    engine::InputSystem& Input() { return *m_input; }
    engine::AudioSystem& Audio() { return *m_audio; }

    void Frame() { m_runtime.Frame(FrameTime); }
    // Runs frames until `done` holds (checked before each frame); false when
    // `maxFrames` ran out first.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);
    void RunSeconds(float seconds);

    // The silent clips the game asks for by name, for runs without the audio content.
    static void RegisterSilentClips();

private:
    engine::Runtime m_runtime;
    std::shared_ptr<engine::InputSystem> m_input;
    std::shared_ptr<engine::AudioSystem> m_audio;
    std::shared_ptr<engine::PhysicsWorld> m_physics;
};

} // namespace game
