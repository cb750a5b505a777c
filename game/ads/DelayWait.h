// A reusable delay of a fixed number of seconds of scaled game time, for
// PlumeMobBehaviour::InvokeAfter. Callers make one and pass the same one each time.
#pragma once

namespace Plume::Mob::Internal {

class DelayWait {
public:
    explicit DelayWait(float seconds) : m_seconds(seconds) {}
    float Seconds() const { return m_seconds; }

private:
    float m_seconds;
};

} // namespace Plume::Mob::Internal
