// Plays races by itself for `--autoplay`, through the same screens and the same
// touch path a player uses: it accepts the first-launch consent if asked, taps
// the menu's "RaceButton", taps "StartButton" on the grid, races with a virtual
// finger (held for throttle, dragged to steer towards pick-ups and around
// obstacles), taps the results' "GameOverButtonCancel" once it is shown (closing
// any pop-up in the way, such as a video, by its close button), and
// prints one report line per race. Every press is a tap injected at the
// button's screen rectangle, so the event system decides what it hits.
//
// With `shop` on, between races it goes back to the menu (the grid's back
// button), opens the equipment screen, taps the body slot, taps the detail's
// upgrade button while it is interactable and gold goes down, closes both and
// races again. A screen or node that is not there is logged once and turns the
// shop off for the run; the racing goes on.
//
// A watchdog ends a run that stops getting anywhere (a screen whose button never
// comes, a damaged template): with no progress for StuckLimit seconds of game
// time it names the screen it was stuck on, sets a failing exit status and asks
// the app to quit. Progress is a new race phase, a finished race, a new scene or
// screen, a shop step, gold spent, or the rider getting further down the road.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/autoplay/RaceReport.h"
#include "game/race/GameState.h"

namespace engine {
class GameObject;
class Runtime;
} // namespace engine

namespace game {

class Player;

class Autopilot : public engine::Component {
public:
    static constexpr float GridWait = 1;        // seconds on the grid before pressing start
    static constexpr float ResultsWait = 3;     // seconds after the finish before restarting
    static constexpr float FingerMargin = 30;   // pixels the finger keeps from the screen's sides
    // World units of steering the finger may drag either way of the screen's
    // middle before it lifts; fits a 480-pixel-wide screen, so every size drags alike.
    static constexpr float FingerReach = 2.1f;
    static constexpr float LookInterval = 0.1f; // seconds between two looks at the road, as a player reacts
    static constexpr float TapInterval = 0.5f;  // seconds between two taps on the screens, as a player reads them
    static constexpr float StuckWarning = 20;   // seconds without the awaited button before saying so
    static constexpr float ShopWait = 5;        // seconds a shop screen may take to open or close
    static constexpr int MaxUpgradesPerVisit = 100;
    static constexpr float StuckLimit = 60;     // seconds without progress before the run is given up
    static constexpr float RideProgress = 1;    // metres down the road that count as progress in a race
    static constexpr int StuckExitStatus = 3;   // the process's exit status once the watchdog ends a run

    // StuckExitStatus once a watchdog has ended the run, else 0. Cleared when an autopilot wakes.
    static int ExitStatus();

    int races = -1;    // races to play; -1 plays on
    bool shop = false; // between races, upgrade the body on the equipment screen
    // Writes each report line (stdout unless set).
    std::function<void(const std::string&)> output;

    const std::vector<RaceRecord>& Records() const { return m_records; }

protected:
    void Awake() override;
    void Update() override;

private:
    // The shop visit between two races, in order.
    enum class ShopStep { None, Due, OpenScreen, OpenDetail, Upgrade, CloseDetail, CloseScreen };

    void OnStateChange(GameState state);
    void OnBuffTaken(Player* rider, BuffType type);
    void Steer(float deltaTime);
    void Lift();
    void Emit(const std::string& line) const;
    // Taps the first shown button named `name` (under `root`, else anywhere
    // outside the pop-ups); false when there is none yet or a tap is too recent.
    bool TapButton(const char* name, engine::GameObject* root = nullptr);
    void Tap(engine::Vector2 screenPosition);
    // Taps the close button of the topmost pop-up (a simulated ad, an offer);
    // false when none is open.
    bool CloseTopmostDialog();
    void InMenu();
    void OnGrid(double inPhase);
    void OnResults();
    void WarnIfStuck(const char* awaited);
    bool MoreRacesToGo() const;
    // One step of the shop visit; false once it is over (done or skipped).
    bool InShop();
    void SkipShop(const char* missing);
    void NextShopStep(ShopStep step);
    bool TapNode(engine::GameObject& node);
    // Notes progress since the last frame; ends the run when there was none for too long.
    void Watch();
    void NoteProgress();
    std::string ScreenName() const;

    engine::Subscription m_stateChange;
    engine::Subscription m_buffTaken;
    std::vector<RaceRecord> m_records;
    RaceRecord m_current;
    bool m_racing = false;
    double m_phaseSince = 0;
    double m_startedAt = 0;
    double m_tappedAt = -1e9;
    double m_waitingSince = -1;
    bool m_warned = false;
    bool m_fingerDown = false;
    int m_fingerOffset = 0; // pixels from the middle of the screen
    float m_target = 0;
    double m_lookedAt = -1;
    ShopStep m_shopStep = ShopStep::None;
    double m_shopStepSince = 0;
    int m_goldAtUpgradeTap = -1;
    int m_idleUpgradeTaps = 0;
    int m_upgradeTaps = 0;
    bool m_shopOff = false; // a missing screen or node: no more visits this run
    // The watchdog's marks: what the last look saw, and when anything last moved.
    double m_progressAt = 0;
    int m_seenScene = -1;
    const engine::GameObject* m_seenDialog = nullptr;
    ShopStep m_seenShopStep = ShopStep::None;
    int m_seenGold = -1;
    float m_seenZ = 0;
    std::string m_awaited; // the last button waited for, for the watchdog's line
};

// Adds the autopilot once the first scene has loaded; it takes the game to the
// race scene, plays `races` races (-1: on and on), visiting the equipment screen
// between races when `shop` is on, and then asks the app to quit.
void StartAutoplay(engine::Runtime& runtime, int races, bool shop = false);

} // namespace game
