#include "game/autoplay/Autopilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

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
#include "game/equipment/EquipData.h"
#include "game/progress/PlayerData.h"
#include "game/props/Buffer.h"
#include "game/race/GameCentral.h"
#include "game/riders/GamePlayer.h"
#include "game/scenes/DesktopKeys.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/RaceScene.h"
#include "game/screens/UIServerPrivacy.h"

namespace game {

using namespace engine;

namespace {

float FingerY() { return App::ScreenHeight() * 0.3f; }

// The finger's drag is planned in world units of steering and only then turned
// into pixels, at GamePlayer::SteerPerPixel: a pixel of travel is the same
// steering on every screen, so with the reach fixed in world units (not in
// screen widths) the finger lifts at the same moments and one seed races the same
// headless and in a window of any size.
constexpr int kReachPixels = static_cast<int>(Autopilot::FingerReach / GamePlayer::SteerPerPixel + 0.5f);
constexpr int kGrabSlack = 30; // pixels of drag kept in hand beyond the side the finger goes down on

// Where a new touch goes down, in pixels from the middle of the screen: towards
// the side the rider is on, so the drag back across the road fits in the reach.
int GrabOffset(float humanX) {
    return static_cast<int>(std::lround(mathf::Clamp(humanX / Player::RoadHalfWidth, -1, 1) * (kReachPixels - kGrabSlack)));
}

// The finger's screen position for an offset from the middle. Integral offsets
// from a middle of whole or half pixels keep every move's delta a whole number
// of pixels, exactly as planned.
Vector2 FingerAt(int offset) {
    const int width = App::ScreenWidth();
    if (width < 2 * (kReachPixels + static_cast<int>(Autopilot::FingerMargin))) {
        static bool warned = false;
        if (!std::exchange(warned, true))
            Log::Warning("Autopilot: a ", width, "-pixel-wide screen is narrower than the finger's reach; its races "
                         "differ from other sizes");
        const float half = width / 2.0f - Autopilot::FingerMargin;
        return {width / 2.0f + mathf::Clamp(static_cast<float>(offset), -half, half), FingerY()};
    }
    return {width / 2.0f + static_cast<float>(offset), FingerY()};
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

// The first shown node of that name on or under `node`, skipping anything on its
// way out (a closed screen lingers until the end of its frame).
GameObject* FindShownNode(Transform& node, const std::string& name) {
    GameObject& object = node.GetGameObject();
    if (object.DestroyRequested() || !object.ActiveInHierarchy()) return nullptr;
    if (object.Name() == name) return &object;
    for (Transform* child : node.Children())
        if (GameObject* found = FindShownNode(*child, name)) return found;
    return nullptr;
}

GameObject* FindShownNodeAnywhere(const std::string& name) {
    Runtime* runtime = Runtime::Current();
    if (!runtime) return nullptr;
    for (const auto& object : runtime->Objects())
        if (!object->GetTransform().Parent())
            if (GameObject* found = FindShownNode(object->GetTransform(), name)) return found;
    return nullptr;
}

bool Encloses(const GameObject& outer, const GameObject& inner) {
    for (const Transform* t = &inner.GetTransform(); t; t = t->Parent())
        if (&t->GetGameObject() == &outer) return true;
    return false;
}

int g_exitStatus = 0;

} // namespace

int Autopilot::ExitStatus() { return g_exitStatus; }

void Autopilot::Awake() {
    g_exitStatus = 0;
    m_progressAt = Time::Now();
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
    NoteProgress(); // a new phase; the finish is one too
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
    const std::shared_ptr<Equip> equipped[] = {EquipData::EquipBackWheel(), EquipData::EquipBody(),
                                               EquipData::EquipFrontWheel()};
    for (size_t slot = 0; slot < m_current.equips.size(); ++slot) m_current.equips[slot] = EquipTag(equipped[slot].get());
    m_current.gold = PlayerData::GoldCount();
    m_records.push_back(m_current);
    Emit(FormatRaceLine(static_cast<int>(m_records.size()), m_current));
}

void Autopilot::Update() {
    Runtime* runtime = Runtime::Current();
    if (!runtime || races == -2) return;
    Watch();
    if (races == -2) return;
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
    if (m_shopStep >= ShopStep::OpenScreen && InShop()) return;
    if (CloseTopmostDialog()) return;
    if (m_shopStep == ShopStep::Due && !m_shopOff) {
        if (Time::Now() - m_tappedAt < TapInterval) return;
        GameObject* equips = FindShownNodeAnywhere("EquipsButton");
        if (!equips || !TapNode(*equips)) {
            SkipShop("EquipsButton");
            return;
        }
        NextShopStep(ShopStep::OpenScreen);
        return;
    }
    if (!TapButton("RaceButton")) WarnIfStuck("RaceButton");
}

bool Autopilot::MoreRacesToGo() const { return races < 0 || static_cast<int>(m_records.size()) < races; }

void Autopilot::NextShopStep(ShopStep step) {
    m_shopStep = step;
    m_shopStepSince = Time::Now();
}

void Autopilot::SkipShop(const char* missing) {
    if (!m_shopOff)
        Log::Warning("Autopilot: no \"", missing, "\" on the way to the equipment screen; no more shop visits, racing on");
    m_shopOff = true;
    m_shopStep = ShopStep::None;
}

bool Autopilot::TapNode(GameObject& node) {
    auto* rect = node.GetComponent<RectTransform>();
    if (!rect) return false;
    UiSystem::LayoutAll();
    Tap(rect->ScreenBounds().Center());
    return true;
}

// The equipment screen's templates are found by node name, wherever the screen
// puts them, so a change of layout does not break the visit.
bool Autopilot::InShop() {
    GameObject* screen = FindShownNodeAnywhere("UIEquips");
    GameObject* detail = FindShownNodeAnywhere("UIEquipsEntityInfo");
    // Anything else over the screens (an offer, a video) is closed first.
    if (GameObject* top = DesktopKeys::TopmostDialog()) {
        const auto ours = [top](GameObject* node) { return node && (Encloses(*top, *node) || Encloses(*node, *top)); };
        if (!ours(screen) && !ours(detail) && CloseTopmostDialog()) return true;
    }
    if (Time::Now() - m_tappedAt < TapInterval) return true; // still reading the screen
    const bool late = Time::Now() - m_shopStepSince > ShopWait;
    switch (m_shopStep) {
    case ShopStep::None:
    case ShopStep::Due: return false;
    case ShopStep::OpenScreen:
        if (screen) NextShopStep(ShopStep::OpenDetail);
        else if (late) SkipShop("UIEquips");
        return true;
    case ShopStep::OpenDetail: {
        if (detail) {
            m_goldAtUpgradeTap = -1;
            m_idleUpgradeTaps = 0;
            m_upgradeTaps = 0;
            NextShopStep(ShopStep::Upgrade);
            return true;
        }
        GameObject* slot = screen ? FindShownNode(screen->GetTransform(), "SlotBody") : nullptr;
        if (!slot || late) {
            SkipShop(slot ? "UIEquipsEntityInfo" : "SlotBody");
            return true;
        }
        TapNode(*slot);
        return true;
    }
    case ShopStep::Upgrade: {
        GameObject* node = detail ? FindShownNode(detail->GetTransform(), "UpgradeButton") : nullptr;
        if (!node) {
            if (detail) SkipShop("UpgradeButton");
            else NextShopStep(ShopStep::CloseScreen);
            return true;
        }
        // An upgrade spends gold; taps that spend nothing mean the screen is not answering.
        const int gold = PlayerData::GoldCount();
        if (m_goldAtUpgradeTap >= 0) m_idleUpgradeTaps = gold == m_goldAtUpgradeTap ? m_idleUpgradeTaps + 1 : 0;
        auto* button = node->GetComponent<Button>();
        if (!button || !button->IsInteractable() || m_idleUpgradeTaps >= 2 || m_upgradeTaps >= MaxUpgradesPerVisit) {
            NextShopStep(ShopStep::CloseDetail);
            return true;
        }
        m_goldAtUpgradeTap = gold;
        ++m_upgradeTaps;
        TapNode(*node);
        return true;
    }
    case ShopStep::CloseDetail:
    case ShopStep::CloseScreen: {
        const bool closingDetail = m_shopStep == ShopStep::CloseDetail;
        GameObject* open = closingDetail ? detail : screen;
        if (!open) {
            if (closingDetail) NextShopStep(ShopStep::CloseScreen);
            else m_shopStep = ShopStep::None; // back on the menu: race
            return true;
        }
        GameObject* close = FindShownNode(open->GetTransform(), "CloseButton");
        if (!close || late) {
            // Whatever is left open, the menu's own pass closes by its close button.
            SkipShop(closingDetail ? "UIEquipsEntityInfo/CloseButton" : "UIEquips/CloseButton");
            return true;
        }
        TapNode(*close);
        return true;
    }
    }
    return false;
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
    if (m_shopStep == ShopStep::Due && !m_shopOff) {
        // To the shop by the menu, as a player goes: the grid's back button.
        if (TapButton("BackButton")) return;
        if (inPhase < GridWait + ShopWait) return;
        Log::Warning("Autopilot: no \"BackButton\" on the grid; back to the menu directly");
        if (Runtime* runtime = Runtime::Current()) runtime->LoadScene(kMenuSceneIndex);
        return;
    }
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
    if (shop && !m_shopOff && MoreRacesToGo()) m_shopStep = ShopStep::Due;
    if (!MoreRacesToGo()) {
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

void Autopilot::NoteProgress() { m_progressAt = Time::Now(); }

void Autopilot::Watch() {
    Runtime* runtime = Runtime::Current();
    const int scene = runtime ? runtime->ActiveSceneIndex() : -1;
    const GameObject* dialog = DesktopKeys::TopmostDialog();
    const int gold = PlayerData::GoldCount();
    if (scene != m_seenScene || dialog != m_seenDialog || m_shopStep != m_seenShopStep || gold != m_seenGold) {
        m_seenScene = scene;
        m_seenDialog = dialog;
        m_seenShopStep = m_shopStep;
        m_seenGold = gold;
        NoteProgress();
    }
    // A long race is no stuck one while the rider gets further down the road.
    if (scene == kRaceSceneIndex && GameCentral::CurrentGameState() == GameState::Playing) {
        if (GamePlayer* human = GameCentral::m_GamePlayer()) {
            const float z = human->Node()->GetTransform().Position().z;
            if (std::fabs(z - m_seenZ) >= RideProgress) {
                m_seenZ = z;
                NoteProgress();
            }
        }
    }
    if (Time::Now() - m_progressAt < StuckLimit) return;
    Lift();
    Log::Error("Autopilot: stuck on ", ScreenName(), " for ", StuckLimit, " s of game time",
               m_awaited.empty() ? std::string() : " (waiting for \"" + m_awaited + "\")", " after ",
               m_records.size(), m_records.size() == 1 ? " race" : " races", "; ending the run");
    g_exitStatus = StuckExitStatus;
    App::Quit();
    races = -2;
}

std::string Autopilot::ScreenName() const {
    std::string name;
    Runtime* runtime = Runtime::Current();
    const int scene = runtime ? runtime->ActiveSceneIndex() : -1;
    if (scene == kRaceSceneIndex) {
        switch (GameCentral::CurrentGameState()) {
        case GameState::Preparation: name = "the race grid"; break;
        case GameState::Playing: name = "the race"; break;
        case GameState::GameOver:
        case GameState::Finish: name = "the race results"; break;
        }
    } else if (scene == kMenuSceneIndex) {
        name = m_shopStep >= ShopStep::OpenScreen ? "the equipment screen" : "the menu";
    } else {
        name = "scene " + std::to_string(scene);
    }
    if (const GameObject* dialog = DesktopKeys::TopmostDialog()) name += " under the pop-up \"" + dialog->Name() + "\"";
    return name;
}

void Autopilot::WarnIfStuck(const char* awaited) {
    m_awaited = awaited;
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
        m_fingerOffset = GrabOffset(p.x);
        input->InjectTouch(0, TouchAction::Down, FingerAt(m_fingerOffset));
        m_fingerDown = true;
        return;
    }
    if (Time::Now() - m_lookedAt >= LookInterval) {
        m_lookedAt = Time::Now();
        m_target = LaneChooser::Choose(p.x, human->GetCurrentSpeed(), LookAhead(p.z), m_target);
    }
    const float maxStep = LaneChooser::SteerSpeed * deltaTime;
    const float step = mathf::Clamp(m_target - p.x, -maxStep, maxStep);
    const int pixels = static_cast<int>(std::lround(step / GamePlayer::SteerPerPixel));
    if (pixels == 0) return; // held still: full throttle
    const int next = m_fingerOffset + pixels;
    if (std::abs(next) > kReachPixels) {
        Lift(); // out of reach: lift and put the finger down again next frame
        return;
    }
    m_fingerOffset = next;
    input->InjectTouch(0, TouchAction::Move, FingerAt(m_fingerOffset));
}

void Autopilot::Lift() {
    if (!m_fingerDown) return;
    if (InputSystem* input = InputSystem::Current()) input->InjectTouch(0, TouchAction::Up, FingerAt(m_fingerOffset));
    m_fingerDown = false;
}

void StartAutoplay(Runtime& runtime, int races, bool shop) {
    runtime.AddStartHook([races, shop] {
        GameObject* host = GameObject::Create("Autopilot");
        host->MarkPersistent();
        auto* pilot = host->AddComponent<Autopilot>();
        pilot->races = races;
        pilot->shop = shop;
    });
}

} // namespace game
