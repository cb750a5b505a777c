// The race screen: opens the race core when made, switches its panels with the
// race phase, runs the speedometer and progress bar, plays the results sequence
// ("GameOver") with its credits and video offer, and carries the start, restart
// and back controls. It is also the main canvas the dialog layer lives under.
// Read next: GameCentral (phases, standings), PlayerData (the credits).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "game/race/GameCentral.h"
#include "game/race/GameState.h"

namespace engine {
class GameObject;
class Text;
class UiImage;
} // namespace engine

namespace game {

class UICanvas : public engine::Component {
public:
    static constexpr const char* kCancelCountKey = "GameOverCountCancelButtonClick";
    static constexpr const char* kDayKey = "IsFirstGameUpdateOneDay";
    static constexpr const char* kRewardedAdName = "GameOverAD";
    static constexpr const char* kFullscreenAdName = "GameOverCancel";
    static constexpr const char* kTapToDriveTemplate = "UIAlertTapToDrive";
    // The diagnostic text is emptied before it would grow past this.
    static constexpr size_t kAlertTextLimit = 5000;
    // A steady speedometer value re-draws its jitter after this long.
    static constexpr float kSpeedKeepTime = 0.5f;

    // Widgets (template settings); each may be absent, its feature then stays inert.
    engine::Handle<engine::Text> TextSpeed;
    engine::Handle<engine::UiImage> TextDistance;
    engine::Handle<engine::GameObject> UIPreparation;
    engine::Handle<engine::GameObject> UIPlaying;
    engine::Handle<engine::GameObject> UIGameOver;
    engine::Handle<engine::GameObject> UIPlayerData;
    engine::Handle<engine::GameObject> LoadingOverlay;
    engine::Handle<engine::GameObject> GameOverADButton;
    engine::Handle<engine::GameObject> GameOverButtonCancel;
    engine::Handle<engine::GameObject> BanMove;
    engine::Handle<engine::GameObject> Win;
    engine::Handle<engine::GameObject> Failed;
    engine::Handle<engine::Text> TextRank;
    engine::Handle<engine::Text> TextGold;
    engine::Handle<engine::Text> TextDiamond;
    engine::Handle<engine::Text> TextAlert;

    // Results of the last race: what the results sequence credited.
    int gold = 0;
    int diamong = 0;
    bool iswin = false;
    // Speedometer state.
    int speedText = 0;
    int speedCompensation = 0;
    float speedKeepTime = 0;

    // Phase handler, subscribed to GameCentral::ActionGameStateChange.
    void ChangeGameState(GameState gameState);

    // Start control on the grid panel; only on the grid.
    void StartSpeedGame();
    // The race camera's start move has ended: race panel on, input blocker off, tap hint.
    void StartGameUI();
    // Appends a line to the diagnostic text (emptied first once it holds more than 5000 characters).
    void ShowText(const std::string& str);
    // Video button: a rewarded video that multiplies the race's credits.
    void ADButtonClick();
    // The rewarded video's answer: on success twice the credits again; in every case Restart.
    void ADFinish(bool success);
    // Cancel button: the interstitial rule, then Restart.
    void CancelButtonClick();
    // Loading cover on, race back to the grid.
    void Restart();
    // Back control: the menu scene.
    void BackButtonClick();
    // Shows the pop-up template `name` and clicks.
    void VisibleAlertUI(const std::string& name);

    // Reads the cancel count, stores it + 1 and returns the value read.
    int GameOverCountCancelButtonClick();
    // Stores today's day of the month and tells whether the day stored before differs.
    bool IsFirstGame();

    // The results are credited and waiting for the video or the cancel button.
    bool ResultsOpen() const { return m_resultsOpen; }

    // The speedometer step for one frame of `deltaTime` seconds.
    void UpdateSpeed(float deltaTime);

    // Seams for the outside world, swapped by tests: the day of the month on the
    // local clock, and the two video requests (default: AdvertisingAndAnalytics).
    static std::function<int()> TodayDayOfMonth;
    static std::function<void(const std::string&, std::function<void(bool)>)> RequestRewardedVideo;
    static std::function<void(const std::string&)> RequestFullscreenVideo;
    // Back to the real clock and the real ads layer.
    static void ResetSeams();

    // Registers the component, its fields and its bindable operations for templates.
    static void RegisterUiType();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Sequence GameOver();
    // Enter on the grid presses the start control (desktop).
    void HandleKeys();

    engine::Subscription m_stateSubscription;
    engine::Subscription m_equipsSubscription;
    // The equipment's speeds, read once a race and again when the equipment changes,
    // not looked up every frame.
    std::optional<GameCentral::EquipSpeeds> m_equipSpeeds;
    // The results have been credited and neither button has answered them yet.
    bool m_resultsOpen = false;
};

} // namespace game
