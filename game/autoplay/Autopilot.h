// Plays races by itself for `--autoplay`: a virtual finger on the same touch path
// a player uses (held for throttle, dragged to steer towards pick-ups and around
// obstacles), the start pressed as the race screen's control would, the race
// restarted in place as the results screen would, and one report line per race.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/autoplay/RaceReport.h"
#include "game/race/GameState.h"

namespace engine {
class Runtime;
}

namespace game {

class Player;

class Autopilot : public engine::Component {
public:
    static constexpr float GridWait = 1;        // seconds on the grid before pressing start
    static constexpr float ResultsWait = 3;     // seconds after the finish before restarting
    static constexpr float FingerMargin = 30;   // pixels the finger keeps from the screen's sides
    static constexpr float LookInterval = 0.1f; // seconds between two looks at the road, as a player reacts

    int races = -1; // races to play; -1 plays on
    // Writes each report line (stdout unless set).
    std::function<void(const std::string&)> output;

    const std::vector<RaceRecord>& Records() const { return m_records; }

protected:
    void Awake() override;
    void Update() override;

private:
    void OnStateChange(GameState state);
    void OnBuffTaken(Player* rider, BuffType type);
    void Steer(float deltaTime);
    void Lift();
    void Emit(const std::string& line) const;

    engine::Subscription m_stateChange;
    engine::Subscription m_buffTaken;
    std::vector<RaceRecord> m_records;
    RaceRecord m_current;
    bool m_racing = false;
    double m_phaseSince = 0;
    double m_startedAt = 0;
    bool m_sceneAsked = false;
    bool m_fingerDown = false;
    float m_fingerX = 0;
    float m_target = 0;
    double m_lookedAt = -1;
};

// Adds the autopilot once the first scene has loaded; it takes the game to the
// race scene, plays `races` races (-1: on and on) and then asks the app to quit.
void StartAutoplay(engine::Runtime& runtime, int races);

} // namespace game
