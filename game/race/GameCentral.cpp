/*
 * Keeps one race's state in statics shared by scene objects and screens. Initialize fills the
 * chunk pool and hooks Tick to the frame driver; it has to precede the change to Preparation,
 * which draws the track from that pool. ChangeGameState then steers the race: in Playing, Tick
 * copies the riders' z into distance and derives Rank and RankAbsolute from it, and in other
 * phases it does nothing. The human rider, track builder and screen are found on demand.
 */
#include "game/race/GameCentral.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "game/audio/SoundEmitter.h"
#include "game/equipment/EquipData.h"
#include "game/equipment/EquipFixedProperty.h"
#include "game/equipment/ReadWriteEquipsData.h"
#include "game/equipment/UIEquips.h"
#include "game/race/GameDrive.h"
#include "game/race/SceneControl.h"
#include "game/race/UICanvas.h"
#include "game/riders/GamePlayer.h"
#include "game/riders/Player.h"

namespace game {

// These start values are repeated in Reset, and the land name in Initialize too, so a change here
// has to be made there as well.
float GameCentral::GameDistance = 400;
std::array<engine::Handle<Player>, GameCentral::PlayerCount> GameCentral::Players;
std::vector<engine::Handle<engine::GameObject>> GameCentral::LandElements;
std::string GameCentral::LandScaneName = "Land/City";
int GameCentral::LandCount = 6;
engine::Event<GameState> GameCentral::ActionGameStateChange;
bool GameCentral::Terminal = false;
engine::Handle<engine::GameObject> GameCentral::FinishPointCenter;
std::array<float, GameCentral::PlayerCount> GameCentral::distance{};
std::vector<int> GameCentral::Rank;
std::vector<int> GameCentral::RankAbsolute;
int GameCentral::currentLandIndex = 0;
// The phase starts as Preparation without any event or track: both come only from a call to
// ChangeGameState.
GameState GameCentral::currentGameState = GameState::Preparation;
engine::Handle<GamePlayer> GameCentral::player;
engine::Handle<SceneControl> GameCentral::sceneControl;
engine::Handle<UICanvas> GameCentral::uiCanvas;

namespace {

// A cached scene object, found again once the one cached is gone or going.
template <class T> T* Cached(engine::Handle<T>& cache) {
    T* cached = cache.Get();
    if (!cached || !cached->IsAlive()) {
        // A failed search caches null, so while no such object exists each call searches the
        // scenes again.
        cached = engine::FindObjectOfType<T>();
        cache = cached;
    }
    return cached;
}

} // namespace

namespace {
void ForgetEquipSpeeds();
} // namespace

void GameCentral::Initialize() {
    ForgetEquipSpeeds(); // the inventory may have been reloaded since the last race
    if (GameDrive* drive = GameDrive::Instance()) {
        // A second Initialize without Stop must not tick twice a frame.
        drive->ActionUpdate.Remove(&GameCentral::Tick);
        drive->ActionUpdate.Add(&GameCentral::Tick);
    }
    currentLandIndex = 0;
    LandScaneName = "Land/City";
    LandElements.assign(static_cast<size_t>(std::max(LandCount, 0)), nullptr);
    for (int i = 0; i < LandCount; ++i) {
        // A missing asset leaves its entry empty (the loader has said so).
        engine::GameObject* land = engine::Resources::Instantiate(LandScaneName + std::to_string(i));
        if (!land) continue;
        // Chunks wait switched off until the track builder lays them; with six chunks the names
        // run from Land/City0 to Land/City5.
        land->SetActive(false);
        LandElements[static_cast<size_t>(i)] = land;
    }
}

void GameCentral::Stop() {
    if (GameDrive* drive = GameDrive::Instance()) drive->ActionUpdate.Remove(&GameCentral::Tick);
}

int GameCentral::CurrentLandIndex() {
    const int k = currentLandIndex;
    currentLandIndex = k + 1 >= LandCount ? 0 : k + 1;
    return k;
}

engine::GameObject* GameCentral::GetLandElement() {
    if (LandElements.empty()) {
        engine::Log::Warning("GameCentral: no land chunks; Initialize has not run");
        return nullptr;
    }
    // The index advances even when the entry turns out empty, so the next call tries the following
    // entry instead of sticking at the gap.
    const int index = CurrentLandIndex();
    // Guards against a LandCount raised after the pool was built.
    if (index < 0 || index >= static_cast<int>(LandElements.size())) return nullptr;
    return LandElements[static_cast<size_t>(index)].Get();
}

GamePlayer* GameCentral::m_GamePlayer() { return Cached(player); }
SceneControl* GameCentral::m_SceneControl() { return Cached(sceneControl); }
UICanvas* GameCentral::m_UICanvas() { return Cached(uiCanvas); }

void GameCentral::SetPlayer(Player* rider, int index) {
    if (index < 0 || index >= PlayerCount) {
        engine::Log::Error("GameCentral: SetPlayer with rider index ", index, " outside 0..", PlayerCount - 1);
        return;
    }
    Players[static_cast<size_t>(index)] = rider;
}

Player* GameCentral::GetPlayer(int index) {
    if (index < 0 || index >= PlayerCount) {
        engine::Log::Error("GameCentral: GetPlayer with rider index ", index, " outside 0..", PlayerCount - 1);
        return nullptr;
    }
    return Players[static_cast<size_t>(index)].Get();
}

float GameCentral::GetPlayerSpeed() {
    GamePlayer* human = m_GamePlayer();
    return human ? human->GetCurrentSpeed() : 0.0f;
}

namespace {
// The equipment's speeds for the speedometer, read from the store once per race
// and again whenever the equipment screen changes what is worn, not every frame.
struct EquipSpeeds {
    float cruise = 0, top = 0;
    bool known = false;
    // The inventory they were read from: a reload replaces its records.
    size_t records = 0;
    const Equip* firstRecord = nullptr;
    const Equip* lastRecord = nullptr;
};
EquipSpeeds g_equipSpeeds;

void ForgetEquipSpeeds() { g_equipSpeeds.known = false; }

const EquipSpeeds& CurrentEquipSpeeds() {
    // The static's initialiser runs on the first call only, so the equipment event is subscribed
    // to once, however many races follow.
    static const bool watching = (UIEquips::ActionUpdateEquipsUI.Add(&ForgetEquipSpeeds), true);
    (void)watching;
    const auto& inventory = ReadWriteEquipsData::Equips;
    const Equip* first = inventory.empty() ? nullptr : inventory.front().get();
    const Equip* last = inventory.empty() ? nullptr : inventory.back().get();
    // A reload that raises no event shows up as a different count or a different first or last
    // record; a change between those two is noticed only through the event.
    if (!g_equipSpeeds.known || g_equipSpeeds.records != inventory.size() || g_equipSpeeds.firstRecord != first ||
        g_equipSpeeds.lastRecord != last) {
        g_equipSpeeds.records = inventory.size();
        g_equipSpeeds.firstRecord = first;
        g_equipSpeeds.lastRecord = last;
        const auto back = EquipData::EquipBackWheel();
        const auto body = EquipData::EquipBody();
        const auto front = EquipData::EquipFrontWheel();
        g_equipSpeeds.cruise = EquipFixedProperty::GetCruiseSpeed(back) + EquipFixedProperty::GetCruiseSpeed(body) +
                               EquipFixedProperty::GetCruiseSpeed(front);
        g_equipSpeeds.top = EquipFixedProperty::GetMaxSpeed(back) + EquipFixedProperty::GetMaxSpeed(body) +
                            EquipFixedProperty::GetMaxSpeed(front);
        g_equipSpeeds.known = true;
    }
    return g_equipSpeeds;
}
} // namespace

float GameCentral::GetPlayerUIEquipsSpeed() {
    const EquipSpeeds& speeds = CurrentEquipSpeeds();
    // With cruise 60 and top 40, a rider speed of 25 gives 60 / 20 * 25 = 75; a speed of 40 would
    // give 120 and is cut to 100. The inner max keeps the upper bound from falling below 0, the
    // lower one, which std::clamp does not allow.
    const float cruise = speeds.cruise, top = speeds.top;
    // 20 is the riders' own cruising speed: at it the HUD shows the equipment's cruise speed.
    return std::clamp(cruise / 20.0f * GetPlayerSpeed(), 0.0f, std::max(0.0f, cruise + top));
}

engine::Transform* GameCentral::GetPlayerTransform() {
    GamePlayer* human = m_GamePlayer();
    engine::GameObject* node = human ? human->Node() : nullptr;
    return node ? &node->GetTransform() : nullptr;
}

float GameCentral::GetPlayerDistance() {
    engine::Transform* human = GetPlayerTransform();
    // A missing rider reads the same as one at z 0; callers that must tell them apart test
    // GetPlayerTransform first, as IsWiner does.
    return human ? human->Position().z : 0.0f;
}

// Not clamped: z 100 of 400 gives 0.25, and a rider past the nominal length gives more than 1.
// GameDistance must not be 0.
float GameCentral::GetPlayerProgress() { return GetPlayerDistance() / GameDistance; }

void GameCentral::ShowText(const std::string& str) {
    if (UICanvas* screen = m_UICanvas()) screen->ShowText(str);
}

void GameCentral::ChangeGameState(GameState gameState) {
    // Stored before the event is raised, so a listener that asks CurrentGameState gets the new
    // phase.
    currentGameState = gameState;
    // Listeners run before the work below: on Preparation they still find the old track and the
    // old Terminal flag.
    ActionGameStateChange.Raise(gameState);
    if (gameState == GameState::Playing) {
        SoundEmitter::PlayMusicBackground("MusicBG_Heavy");
    } else if (gameState == GameState::Preparation) {
        // Left set, it would make the new track's first swaps count towards the finish.
        Terminal = false;
        if (SceneControl* track = m_SceneControl()) track->CreaterLand();
        SoundEmitter::PlayMusicBackground("MusicBG_Light");
    }
}

GameState GameCentral::CurrentGameState() { return currentGameState; }

void GameCentral::Tick() {
    if (currentGameState != GameState::Playing) return;
    // With a GameDistance of 400 the flag goes up once the human is beyond z 300, and it stays up
    // even if the rider falls back.
    if (!Terminal && GetPlayerDistance() > GameDistance - 100) Terminal = true;
    for (int index = 0; index < PlayerCount; ++index)
        // A slot whose rider is gone keeps its last distance.
        if (Player* rider = GetPlayer(index))
            if (engine::GameObject* node = rider->Node()) distance[static_cast<size_t>(index)] = node->GetTransform().Position().z;
    Rank = Standings(distance);
    RankAbsolute = Inverse(Rank);
}

void GameCentral::StartSpeedGame() { ChangeGameState(GameState::Playing); }

bool GameCentral::IsWiner() {
    engine::GameObject* center = FinishPointCenter.Get();
    if (!center || !GetPlayerTransform()) return false;
    return GetPlayerDistance() > center->GetTransform().Position().z;
}

void GameCentral::Finish(engine::GameObject* /*player*/) { ChangeGameState(GameState::GameOver); }

// Rank and distance keep the last race's values until Tick runs in Playing again.
void GameCentral::Restart() { ChangeGameState(GameState::Preparation); }

bool GameCentral::IsPointerOverUI(engine::Vector2 screenPosition) {
    engine::EventSystem* events = engine::EventSystem::Current();
    return events && events->IsPointerOverUI(screenPosition);
}

// Each rider's slot is the number of riders strictly ahead. For distances 10, 30, 30, 5 rider 0
// has two ahead and takes slot 2, riders 1 and 2 have none and take slots 0 and 1, and rider 3
// takes slot 3, so rank is 1, 2, 0, 3.
std::vector<int> GameCentral::Standings(std::span<const float> distances) {
    const size_t n = distances.size();
    std::vector<int> rank(n, -1);
    for (size_t i = 0; i < n; ++i) {
        size_t slot = 0;
        for (size_t j = 0; j < n; ++j)
            if (j != i && distances[j] > distances[i]) ++slot;
        // Riders level with one placed before take the next free slot, in index order.
        while (slot < n && rank[slot] >= 0) ++slot;
        if (slot < n) rank[slot] = static_cast<int>(i);
    }
    return rank;
}

// Position p holding rider r becomes entry r holding p: 1, 2, 0, 3 turns into 2, 0, 1, 3. Values
// out of range are skipped, and a rider who is not listed stays at -1.
std::vector<int> GameCentral::Inverse(std::span<const int> rank) {
    std::vector<int> absolute(rank.size(), -1);
    for (size_t p = 0; p < rank.size(); ++p)
        if (rank[p] >= 0 && static_cast<size_t>(rank[p]) < rank.size()) absolute[static_cast<size_t>(rank[p])] = static_cast<int>(p);
    return absolute;
}

void GameCentral::Reset() {
    // Reads the handle directly, because Instance could create a driver just to unhook from it.
    if (GameDrive* drive = GameDrive::instance.Get()) drive->ActionUpdate.Remove(&GameCentral::Tick);
    GameDistance = 400;
    Players = {};
    LandElements.clear();
    LandScaneName = "Land/City";
    currentLandIndex = 0;
    LandCount = 6;
    ActionGameStateChange.Clear();
    currentGameState = GameState::Preparation;
    Terminal = false;
    FinishPointCenter.Reset();
    distance = {};
    Rank.clear();
    RankAbsolute.clear();
    player.Reset();
    sceneControl.Reset();
    uiCanvas.Reset();
}

} // namespace game
