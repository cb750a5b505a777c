// Frame clocks of the running engine: scaled and unscaled, with a time scale.
// Inside FixedUpdate and physics reports, DeltaTime is the fixed step.
#pragma once

#include <cstdint>

namespace engine {

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f; // a long stall never runs more fixed steps than this covers
    double time = 0;          // scaled seconds since start
    double unscaledTime = 0;
    double fixedTime = 0;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static double Now();          // scaled
    static double UnscaledNow();
    static std::uint64_t FrameCount();
};

} // namespace engine
