#include "game/autoplay/Autopilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/LaneChooser.h"
#include "game/props/Buffer.h"
#include "game/race/GameCentral.h"
#include "game/riders/GamePlayer.h"
#include "game/scenes/DesktopKeys.h"
#include "game/scenes/RaceScene.h"
#include "game/screens/UIServerPrivacy.h"

namespace game {

using namespace engine;

namespace {

float FingerY() { return App::ScreenHeight() * 0.3f; }

// Where a new touch goes down: towards the side the rider is on, so the drag
// back across the road fits on the screen.
float GrabX(float humanX) {
    const float half = App::ScreenWidth() / 2.0f;
    return half + mathf::Clamp(humanX / Player::RoadHalfWidth, -1, 1) * (half - 2 * Autopilot::FingerMargin);
}

// The props in sight, as the player would see them on the road ahead.
std::vector<PropSighting> LookAhead(float humanZ) {
    std::vector<PropSighting> out;
    for (Buffer* prop : FindObjectsOfType<Buffer>()) {
        auto* box = prop->GetComponent<BoxCollider>();
        if (!box || !box->Enabled()) continue;
        // A knocked obstacle is solid and on its way off the road.
        if (prop->m_BuffType == BuffType::SpeedDown && !box->IsTrigger()) continue;
        const Vector3 centre = prop->GetTransform().TransformPoint(box->Center());
        const float ahead = centre.z - humanZ;
        if (ahead < 0 || ahead > LaneChooser::LookAhead || centre.y < -8) continue;
        out.push_back({prop->m_BuffType, centre.x, ahead, box->Size().x / 2});
    }
    return out;
}

} // namespace

void Autopilot::Awake() {
    m_stateChange = GameCentral::ActionGameStateChange.Subscribe(this, &Autopilot::OnStateChange);
    m_buffTaken = Buffer::ActionBuffTaken.Subscribe(this, &Autopilot::OnBuffTaken);
}

void Autopilot::Emit(const std::string& line) const {
    if (output) {
        output(line);
        return;
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void Autopilot::OnBuffTaken(Player* rider, BuffType type) {
    if (m_racing && rider && rider->PlayerIndex == 0) ++m_current.pickups[static_cast<size_t>(type)];
}

void Autopilot::OnStateChange(GameState state) {
    m_phaseSince = Time::Now();
    if (state == GameState::Playing) {
        m_current = RaceRecord{};
        m_racing = true;
        m_startedAt = Time::Now();
        m_target = 0;
        m_lookedAt = -1;
        return;
    }
    if (state != GameState::GameOver || !m_racing) return;
    m_racing = false;
    Lift();
    // The rider furthest along is the one whose body just entered the finish.
    float best = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < GameCentral::PlayerCount; ++i) {
        Player* rider = GameCentral::GetPlayer(i);
        const float z = rider ? rider->Node()->GetTransform().Position().z : 0.0f;
        m_current.z[static_cast<size_t>(i)] = z;
        if (rider && z > best) {
            best = z;
            m_current.winner = i;
        }
    }
    const auto standings = GameCentral::RankAbsolute;
    m_current.humanPosition = standings.empty() ? 0 : standings[0] + 1;
    m_current.time = static_cast<float>(Time::Now() - m_startedAt);
    m_records.push_back(m_current);
    Emit(FormatRaceLine(static_cast<int>(m_records.size()), m_current));
}

void Autopilot::Update() {
    Runtime* runtime = Runtime::Current();
    if (!runtime || races == -2) return;
    if (runtime->ActiveSceneIndex() != kRaceSceneIndex) {
        InMenu();
        return;
    }
    if (!GameCentral::m_GamePlayer()) return;
    switch (GameCentral::CurrentGameState()) {
    case GameState::Preparation: OnGrid(Time::Now() - m_phaseSince); break;
    case GameState::Playing:
        m_waitingSince = -1;
        Steer(Time::DeltaTime());
        break;
    case GameState::GameOver:
    case GameState::Finish: OnResults(); break;
    }
}

void Autopilot::InMenu() {
    Lift();
    // The consent page covers the menu until agreed: agree, as a player must. A
    // video pop-up drawn over it (the start-up splash from the second launch on)
    // takes the taps first, so it is dismissed first.
    if (UIServerPrivacy* consent = FindObjectOfType<UIServerPrivacy>()) {
        GameObject* top = DesktopKeys::TopmostDialog();
        if (top && top != &consent->GetGameObject() && CloseTopmostDialog()) return;
        if (!TapButton("AgreeButton", &consent->GetGameObject())) WarnIfStuck("AgreeButton");
        return;
    }
    if (CloseTopmostDialog()) return;
    if (!TapButton("RaceButton")) WarnIfStuck("RaceButton");
}

bool Autopilot::CloseTopmostDialog() {
    GameObject* dialog = DesktopKeys::TopmostDialog();
    if (!dialog) return false;
    Button* close = DesktopKeys::FindButton(*dialog, DesktopKeys::CloseNames(), false);
    if (!close) {
        WarnIfStuck("a close button on the open pop-up");
        return true;
    }
    if (Time::Now() - m_tappedAt >= TapInterval) Tap(close->GetComponent<RectTransform>()->ScreenBounds().Center());
    return true;
}

void Autopilot::OnGrid(double inPhase) {
    if (CloseTopmostDialog() || inPhase < GridWait) return;
    if (!TapButton("StartButton")) WarnIfStuck("StartButton");
}

void Autopilot::OnResults() {
    Lift();
    if (Time::Now() - m_phaseSince < ResultsWait) return;
    // A pop-up over the results (a video, an offer) is closed first.
    if (CloseTopmostDialog()) return;
    if (!TapButton("GameOverButtonCancel")) {
        WarnIfStuck("GameOverButtonCancel");
        return;
    }
    if (races >= 0 && static_cast<int>(m_records.size()) >= races) {
        Emit(FormatSummary(m_records));
        App::Quit();
        races = -2; // said once
    }
}

bool Autopilot::TapButton(const char* name, GameObject* root) {
    if (Time::Now() - m_tappedAt < TapInterval) return true; // still reading the screen
    const std::array<const char*, 1> names{name};
    Button* button = nullptr;
    if (root) {
        button = DesktopKeys::FindButton(*root, names, false);
    } else if (Runtime* runtime = Runtime::Current()) {
        for (const auto& object : runtime->Objects())
            if (!object->GetTransform().Parent() && !object->DestroyRequested() && object->ActiveInHierarchy())
                if ((button = DesktopKeys::FindButton(*object, names, true))) break;
    }
    auto* rect = button ? button->GetComponent<RectTransform>() : nullptr;
    if (!rect) return false;
    UiSystem::LayoutAll();
    Tap(rect->ScreenBounds().Center());
    return true;
}

void Autopilot::Tap(Vector2 screenPosition) {
    InputSystem* input = InputSystem::Current();
    if (!input) return;
    Lift();
    // Down and up together: the input system spreads them over two frames, a tap.
    input->InjectTouch(0, TouchAction::Down, screenPosition);
    input->InjectTouch(0, TouchAction::Up, screenPosition);
    m_tappedAt = Time::Now();
    m_waitingSince = -1;
    m_warned = false;
}

void Autopilot::WarnIfStuck(const char* awaited) {
    if (m_waitingSince < 0) m_waitingSince = Time::Now();
    if (m_warned || Time::Now() - m_waitingSince < StuckWarning) return;
    m_warned = true;
    Log::Warning("Autopilot: no \"", awaited, "\" to tap after ", StuckWarning, " s");
}

void Autopilot::Steer(float deltaTime) {
    InputSystem* input = InputSystem::Current();
    GamePlayer* human = GameCentral::m_GamePlayer();
    if (!input || !human) return;
    const Vector3 p = human->Node()->GetTransform().Position();
    if (!m_fingerDown) {
        m_fingerX = GrabX(p.x);
        input->InjectTouch(0, TouchAction::Down, {m_fingerX, FingerY()});
        m_fingerDown = true;
        return;
    }
    if (Time::Now() - m_lookedAt >= LookInterval) {
        m_lookedAt = Time::Now();
        m_target = LaneChooser::Choose(p.x, human->GetCurrentSpeed(), LookAhead(p.z), m_target);
    }
    const float maxStep = LaneChooser::SteerSpeed * deltaTime;
    const float step = mathf::Clamp(m_target - p.x, -maxStep, maxStep);
    const float pixels = std::round(step / GamePlayer::SteerPerPixel);
    if (pixels == 0) return; // held still: full throttle
    const float next = m_fingerX + pixels;
    if (next < FingerMargin || next > App::ScreenWidth() - FingerMargin) {
        Lift(); // out of room: lift and put the finger down again next frame
        return;
    }
    m_fingerX = next;
    input->InjectTouch(0, TouchAction::Move, {m_fingerX, FingerY()});
}

void Autopilot::Lift() {
    if (!m_fingerDown) return;
    if (InputSystem* input = InputSystem::Current()) input->InjectTouch(0, TouchAction::Up, {m_fingerX, FingerY()});
    m_fingerDown = false;
}

void StartAutoplay(Runtime& runtime, int races) {
    runtime.AddStartHook([races] {
        GameObject* host = GameObject::Create("Autopilot");
        host->MarkPersistent();
        host->AddComponent<Autopilot>()->races = races;
    });
}

} // namespace game
