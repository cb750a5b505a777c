// The desktop's frame pacing: about 60 frames per second while anything moves
// under the player's hand or a race runs, and 30 once the menu has sat idle for
// a few seconds, so an idle menu does not burn a core (the showcase keeps
// turning, just at half the rate); after longer it rests (the showcase stops,
// nothing on screen changes and the loop wakes ten times a second or on input).
#pragma once

#include <chrono>

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::microseconds kActivePeriod{16667};
    static constexpr std::chrono::microseconds kIdlePeriod{33333};
    static constexpr std::chrono::microseconds kRestPeriod{100000};
    static constexpr float kIdleAfterSeconds = 3;
    static constexpr float kRestAfterSeconds = 12;

    // Feed once per frame, before sleeping: whether the player touched anything this
    // frame and whether the game is somewhere that may idle (the menu).
    void Note(bool inputActive, bool mayIdle, float dt);
    bool Idle() const { return m_idleFor >= kIdleAfterSeconds; }
    bool Resting() const { return m_idleFor >= kRestAfterSeconds; }
    std::chrono::microseconds Period() const {
        return Resting() ? kRestPeriod : Idle() ? kIdlePeriod : kActivePeriod;
    }

private:
    float m_idleFor = 0;
};
