/*
 * Serves clock readings from the current Runtime's TimeState, looked up on each call, so they
 * follow a change of runtime. Inside a fixed step DeltaTime and Now switch to the fixed clock.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

namespace {
TimeState& Clock() {
    // Static, so a time scale set with no runtime reads back until one exists.
    static TimeState idle; // read when no runtime exists
    Runtime* rt = Runtime::Current();
    return rt ? rt->Clock() : idle;
}
} // namespace

float Time::DeltaTime() {
    const TimeState& t = Clock();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() { return Clock().unscaledDeltaTime; }
float Time::TimeScale() { return Clock().timeScale; }
void Time::SetTimeScale(float scale) { Clock().timeScale = std::max(0.0f, scale); }
float Time::FixedDeltaTime() { return Clock().fixedDeltaTime; }
// The floor keeps the step above zero: 0 becomes 0.0001.
void Time::SetFixedDeltaTime(float seconds) { Clock().fixedDeltaTime = std::max(0.0001f, seconds); }
double Time::Now() {
    const TimeState& t = Clock();
    return t.inFixedStep ? t.fixedTime : t.time;
}
double Time::UnscaledNow() { return Clock().unscaledTime; }
std::uint64_t Time::FrameCount() { return Clock().frameCount; }

} // namespace engine
