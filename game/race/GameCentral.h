// The static heart of a race: the phase and its change event, the registry of
// the six riders, the standings computed every Playing frame, the final-stretch
// flag, the pool of land chunks the track builder hands out, and read-outs about
// the human rider for the screens. Its per-frame step (Tick) runs from GameDrive.
// Read next: SceneControl (the track), EngineBasic (the riders' speeds).
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/race/GameState.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace game {

class Player;
class GamePlayer;
class SceneControl;
class UICanvas;

class GameCentral {
public:
    static constexpr int PlayerCount = 6;

    // Nominal race length along +z; the final stretch begins 100 before it.
    static float GameDistance;
    // Riders by index: 0 is the human, 1 to 5 the computer riders. Non-owning.
    static std::array<engine::Handle<Player>, PlayerCount> Players;
    // The land-chunk pool (LandCount entries; an entry whose asset is missing stays empty).
    static std::vector<engine::Handle<engine::GameObject>> LandElements;
    static std::string LandScaneName;
    static int LandCount;
    static engine::Event<GameState> ActionGameStateChange;
    // The human rider is in the final stretch; cleared only by Preparation.
    static bool Terminal;
    // Centre of the finish line, set by the finish object when it comes alive.
    static engine::Handle<engine::GameObject> FinishPointCenter;
    // Each rider's world z at the last standings update.
    static std::array<float, PlayerCount> distance;
    // Rank[p] is the rider in position p (0 leads); RankAbsolute[i] is rider i's
    // position. Empty until the first Playing frame, frozen after the race; each
    // update assigns fresh vectors, so a copy held by a reader stays consistent.
    static std::vector<int> Rank;
    static std::vector<int> RankAbsolute;

    // Called by the race screen when it is created: builds the chunk pool and
    // hooks Tick onto GameDrive. Stop unhooks it (the screen's destruction).
    static void Initialize();
    static void Stop();

    // The next pool chunk in cyclic order 0..LandCount-1; null when that entry is empty.
    static engine::GameObject* GetLandElement();
    // Returns the index of the next hand-out, then advances it.
    static int CurrentLandIndex();

    // Cached lookups: when the cache is empty or its object is gone, the first
    // live object of that type in the loaded scenes, cached again (null if none).
    static GamePlayer* m_GamePlayer();
    static SceneControl* m_SceneControl();
    // The cached main screen; when the cache is empty or its object is gone (or
    // being destroyed), the first live `UICanvas` in the loaded scenes, cached
    // again. Null when there is none.
    static UICanvas* m_UICanvas();

    // Index outside 0..5 is refused with an error line (GetPlayer then gives null).
    static void SetPlayer(Player* player, int index);
    static Player* GetPlayer(int index);

    // Read-outs about the human rider; 0 (or null) while there is none.
    static float GetPlayerSpeed();
    static float GetPlayerUIEquipsSpeed();
    // The equipped items' summed cruise and top speeds, looked up in the inventory.
    struct EquipSpeeds {
        float cruise = 0, top = 0;
    };
    static EquipSpeeds EquippedSpeeds();
    // The shown speed for equipment summed before (the speedometer keeps its sums
    // rather than look the items up every frame).
    static float GetPlayerUIEquipsSpeed(const EquipSpeeds& equipment);
    static float GetPlayerDistance();
    static float GetPlayerProgress();
    static engine::Transform* GetPlayerTransform();
    // The race screen's diagnostic text.
    static void ShowText(const std::string& str);

    // The only writer of the phase; accepts any value at any time and always notifies.
    static void ChangeGameState(GameState gameState);
    static GameState CurrentGameState();
    // Per-frame step: in Playing, the final-stretch flag and the standings.
    static void Tick();
    static void StartSpeedGame();
    // The human rider has passed the centre of the finish line.
    static bool IsWiner();
    // The rider object that entered the finish trigger ends the race, whoever it is.
    static void Finish(engine::GameObject* player);
    static void Restart();
    static bool IsPointerOverUI(engine::Vector2 screenPosition);

    // Standings of the given distances: larger is further ahead; riders at equal
    // distance go in index order. Inverse turns Rank into RankAbsolute.
    static std::vector<int> Standings(std::span<const float> distances);
    static std::vector<int> Inverse(std::span<const int> rank);

    // Back to the state static initialisation gives (tests).
    static void Reset();

private:
    static int currentLandIndex;
    static GameState currentGameState;
    // Non-owning caches behind the lookups above.
    static engine::Handle<GamePlayer> player;
    static engine::Handle<SceneControl> sceneControl;
    static engine::Handle<UICanvas> uiCanvas;
};

} // namespace game
