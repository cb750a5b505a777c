// Assembly of the race scene's six riders: the human (index 0) on the flat ground
// under its dynamic body, and five computer riders hung from pivots on the drum
// axis. Every rider's model node is (0, 180, z) with an "Upright" child that
// turns the models back the right way up.
#pragma once

#include <array>

namespace engine {
class GameObject;
}

namespace game {

class AIPlayer;
class GamePlayer;

struct RaceRiderLayout {
    // Mass of the human's body: the fly force (600 for one step) lifts it about a
    // metre and it lands as the 1 s fly lock ends.
    static constexpr float HumanMass = 2.5f;
    // Grid lanes of the computer riders 1 to 5 (the human starts on the centre line).
    static constexpr std::array<int, 5> Lanes{-2, 2, -3, 3, 1};
};

GamePlayer* BuildHumanRider();
// `parent` may be null: pivots at the top level keep the transform chain short.
AIPlayer* BuildComputerRider(int index, engine::GameObject* parent = nullptr);

} // namespace game
