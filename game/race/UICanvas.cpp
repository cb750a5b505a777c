#include "game/race/UICanvas.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTypeRegistry.h"
#include "game/ads/AdvertisingAndAnalytics.h"
#include "game/audio/SoundEmitter.h"
#include "game/equipment/UIEquips.h"
#include "game/progress/PlayerData.h"
#include "game/race/GameCentral.h"
#include "game/screens/DialogAlert.h"
#include "game/toolkit/BTool.h"

namespace game {

using namespace engine;

namespace {

constexpr int kMenuSceneIndex = 0;

int LocalDayOfMonth() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_mday;
}

void SetShown(const Handle<GameObject>& panel, bool shown) {
    if (GameObject* o = panel.Get()) o->SetActive(shown);
}

// Characters, not bytes: the limit is about how much text the label holds.
size_t CountCharacters(const std::string& s) {
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// A float as the results label writes it: up to 7 significant digits, no trailing zeros.
std::string FloatText(float value) {
    std::ostringstream out;
    out.precision(7);
    out << value;
    return out.str();
}

} // namespace

std::function<int()> UICanvas::TodayDayOfMonth = LocalDayOfMonth;
std::function<void(const std::string&, std::function<void(bool)>)> UICanvas::RequestRewardedVideo =
    AdvertisingAndAnalytics::ShowRewardedVideoAd;
std::function<void(const std::string&)> UICanvas::RequestFullscreenVideo = AdvertisingAndAnalytics::ShowFullscreenVideoAd;

void UICanvas::ResetSeams() {
    TodayDayOfMonth = LocalDayOfMonth;
    RequestRewardedVideo = AdvertisingAndAnalytics::ShowRewardedVideoAd;
    RequestFullscreenVideo = AdvertisingAndAnalytics::ShowFullscreenVideoAd;
}

void UICanvas::Awake() { GameCentral::Initialize(); }

void UICanvas::Start() {
    m_stateSubscription = GameCentral::ActionGameStateChange.Subscribe(this, &UICanvas::ChangeGameState);
    m_equipsSubscription = UIEquips::ActionUpdateEquipsUI.Subscribe([this] { m_equipSpeeds.reset(); });
}

void UICanvas::OnDestroy() {
    m_stateSubscription.Reset();
    m_equipsSubscription.Reset();
    GameCentral::Stop();
}

void UICanvas::Update() {
    const GameState state = GameCentral::CurrentGameState();
    if (state == GameState::Playing) {
        UpdateSpeed(Time::DeltaTime());
        if (UiImage* bar = TextDistance.Get()) bar->SetFillAmount(std::clamp(GameCentral::GetPlayerProgress(), 0.0f, 1.0f));
    } else if (state == GameState::GameOver) {
        UpdateSpeed(Time::DeltaTime());
    }
    HandleKeys();
}

void UICanvas::HandleKeys() {
    // Enter on the grid is the start control's key; only while that control is shown.
    if (GameCentral::CurrentGameState() != GameState::Preparation || !Input::GetKeyDown(Key::Enter)) return;
    GameObject* grid = UIPreparation.Get();
    if (grid && grid->ActiveInHierarchy()) StartSpeedGame();
}

void UICanvas::UpdateSpeed(float deltaTime) {
    if (!m_equipSpeeds) m_equipSpeeds = GameCentral::EquippedSpeeds();
    const int v = static_cast<int>(static_cast<double>(GameCentral::GetPlayerUIEquipsSpeed(*m_equipSpeeds)) * 3.6);
    if (v == speedText) {
        speedKeepTime += deltaTime;
        if (speedKeepTime > kSpeedKeepTime) {
            speedCompensation = Random::Range(-1, 2);
            speedKeepTime = 0;
        }
    } else {
        speedKeepTime = 0;
    }
    speedText = v;
    if (Text* label = TextSpeed.Get()) label->SetText(std::to_string(v + speedCompensation));
}

void UICanvas::ChangeGameState(GameState gameState) {
    switch (gameState) {
    case GameState::Preparation:
        // A restart may cut the results sequence short; it must not pop the
        // video button or show the cancel button on the grid.
        StopSequence("GameOver");
        m_resultsOpen = false;
        m_equipSpeeds.reset(); // read afresh for the race to come
        SetShown(UIGameOver, false);
        SetShown(UIPlaying, false);
        SetShown(UIPreparation, true);
        SetShown(UIPlayerData, true);
        SetShown(BanMove, false);
        SetShown(GameOverButtonCancel, false);
        if (GameObject* button = GameOverADButton.Get()) {
            BTool::StopScale(button->GetTransform());
            BTool::Scale(button->GetTransform(), Vector3{0, 0, 0});
        }
        break;
    case GameState::Playing:
        SetShown(UIPreparation, false);
        SetShown(UIPlayerData, false);
        SetShown(BanMove, true);
        break;
    case GameState::GameOver:
        StartSequence("GameOver", GameOver());
        break;
    case GameState::Finish:
        break;
    }
}

Sequence UICanvas::GameOver() {
    co_await WaitSeconds(1.5f);
    SetShown(UIPlaying, false);
    SetShown(UIPlayerData, true);
    // A race over before the start move ended must not leave the results behind the blocker.
    SetShown(BanMove, false);
    co_await WaitSeconds(0.5f);

    iswin = GameCentral::IsWiner();
    // The standings froze at the last Playing frame; a race that never had one ranks the human last.
    const std::vector<int> standings = GameCentral::RankAbsolute;
    int position = GameCentral::PlayerCount - 1;
    if (!standings.empty() && standings[0] >= 0)
        position = std::min(standings[0], GameCentral::PlayerCount - 1);
    else
        Log::Warning("UICanvas: no standings at the finish; the human counts as last");
    if (Text* rank = TextRank.Get()) rank->SetText("NO." + std::to_string(position + 1));

    if (iswin) {
        // The level goes up with the gold and diamonds below, in one commit; the
        // reward is already that of the level the win reaches.
        const int level = PlayerData::GameLevel();
        const int rewardGold = PlayerData::GameOverRewardGoldAt(level < INT_MAX ? level + 1 : level);
        const int rewardDiamond = PlayerData::GameOverRewardDiamond();
        if (Text* t = TextGold.Get()) t->SetText("+" + std::to_string(rewardGold));
        if (Text* t = TextDiamond.Get()) t->SetText("+" + std::to_string(rewardDiamond));
        // 100 % in first place down to 50 % in sixth, in whole tenths: integer
        // arithmetic keeps 60 % of 100 from truncating to 59.
        const int tenths = 10 - position;
        gold = rewardGold * tenths / 10;
        diamong = rewardDiamond * tenths / 10;
        SoundEmitter::PlayAudioClipSound("gameover");
    } else {
        const int rewardGold = PlayerData::GameOverRewardGold();
        gold = rewardGold / 5;
        diamong = 1;
        if (Text* t = TextGold.Get()) t->SetText("+" + FloatText(static_cast<float>(rewardGold) * 0.2f));
        if (Text* t = TextDiamond.Get()) t->SetText("+1");
    }
    co_await WaitSeconds(0.2f);

    SetShown(UIGameOver, true);
    SetShown(Win, iswin);
    SetShown(Failed, !iswin);
    PlayerData::CreditRaceResults(iswin, gold, diamong);
    m_resultsOpen = true;
    if (GameObject* button = GameOverADButton.Get()) BTool::Scale(button->GetTransform(), {1.2f, 1.2f, 1.2f}, 0.4f, BTween::EaseType::Linear);
    co_await WaitSeconds(0.4f);
    if (GameObject* button = GameOverADButton.Get()) BTool::Scale(button->GetTransform(), {0.9f, 0.9f, 0.9f}, 0.15f, BTween::EaseType::Linear);
    co_await WaitSeconds(0.15f);
    if (GameObject* button = GameOverADButton.Get()) BTool::Scale(button->GetTransform(), {1, 1, 1}, 0.1f, BTween::EaseType::Linear);
    co_await WaitSeconds(1.3f);
    SetShown(GameOverButtonCancel, true);
}

void UICanvas::StartSpeedGame() {
    // A tap and the Enter key in the same frame must not start the race twice.
    if (GameCentral::CurrentGameState() != GameState::Preparation) return;
    GameCentral::StartSpeedGame();
}

void UICanvas::StartGameUI() {
    SetShown(UIPlaying, true);
    SetShown(BanMove, false);
    DialogAlert::AddCustomUI(kTapToDriveTemplate);
}

void UICanvas::ShowText(const std::string& str) {
    Text* alert = TextAlert.Get();
    if (!alert) return;
    // Called on every finger move in a race: a text no longer in bytes than the
    // limit is within it in characters, so only a long one is counted; appended in place.
    if (alert->text.size() > kAlertTextLimit && CountCharacters(alert->text) > kAlertTextLimit) alert->text.clear();
    alert->text.append("\n").append(str);
}

void UICanvas::ADButtonClick() {
    if (!m_resultsOpen) return;
    Handle<UICanvas> self = this;
    // The answer may come after this screen is gone (back to the menu meanwhile).
    RequestRewardedVideo(kRewardedAdName, [self](bool success) {
        if (UICanvas* screen = self.Get()) screen->ADFinish(success);
    });
}

void UICanvas::ADFinish(bool success) {
    // Only the results on show may be multiplied, and only once: a late or
    // repeated answer must neither pay twice nor restart a race under way.
    if (!m_resultsOpen) {
        Log::Warning("UICanvas: a rewarded video answer arrived with no results on show; ignored");
        return;
    }
    m_resultsOpen = false;
    if (success) PlayerData::CreditRaceResults(false, 2 * gold, 2 * diamong);
    Restart();
}

int UICanvas::GameOverCountCancelButtonClick() {
    const int count = Prefs::GetInt(kCancelCountKey, 0);
    Prefs::SetInt(kCancelCountKey, count + 1);
    return count;
}

bool UICanvas::IsFirstGame() {
    const int stored = Prefs::GetInt(kDayKey, -1);
    const int today = TodayDayOfMonth ? TodayDayOfMonth() : LocalDayOfMonth();
    Prefs::SetInt(kDayKey, today);
    return stored != today;
}

void UICanvas::CancelButtonClick() {
    if (!m_resultsOpen) return;
    m_resultsOpen = false;
    const int count = GameOverCountCancelButtonClick();
    // The day is noted on every cancel, the first one too, so that the second
    // cancel of a day is the first to bring a video.
    const bool firstToday = IsFirstGame();
    if (count >= 1 && !firstToday) RequestFullscreenVideo(kFullscreenAdName);
    Restart();
}

void UICanvas::Restart() {
    SetShown(LoadingOverlay, true);
    GameCentral::Restart();
}

void UICanvas::BackButtonClick() {
    if (Runtime* runtime = Runtime::Current()) runtime->LoadScene(kMenuSceneIndex);
}

void UICanvas::VisibleAlertUI(const std::string& name) {
    DialogAlert::AddCustomUI(name);
    SoundEmitter::PlayAudioClipSound("button");
}

void UICanvas::RegisterUiType() {
    UiTypeRegistry::Register<UICanvas>("UICanvas")
        .Field("TextSpeed", &UICanvas::TextSpeed)
        .Field("TextDistance", &UICanvas::TextDistance)
        .Field("UIPreparation", &UICanvas::UIPreparation)
        .Field("UIPlaying", &UICanvas::UIPlaying)
        .Field("UIGameOver", &UICanvas::UIGameOver)
        .Field("UIPlayerData", &UICanvas::UIPlayerData)
        .Field("LoadingOverlay", &UICanvas::LoadingOverlay)
        .Field("GameOverADButton", &UICanvas::GameOverADButton)
        .Field("GameOverButtonCancel", &UICanvas::GameOverButtonCancel)
        .Field("BanMove", &UICanvas::BanMove)
        .Field("Win", &UICanvas::Win)
        .Field("Failed", &UICanvas::Failed)
        .Field("TextRank", &UICanvas::TextRank)
        .Field("TextGold", &UICanvas::TextGold)
        .Field("TextDiamond", &UICanvas::TextDiamond)
        .Field("TextAlert", &UICanvas::TextAlert)
        .Operation("StartSpeedGame", &UICanvas::StartSpeedGame)
        .Operation("ADButtonClick", &UICanvas::ADButtonClick)
        .Operation("CancelButtonClick", &UICanvas::CancelButtonClick)
        .Operation("BackButtonClick", &UICanvas::BackButtonClick)
        .Operation("VisibleAlertUI", &UICanvas::VisibleAlertUI);
}

} // namespace game
