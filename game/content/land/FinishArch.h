// The finish object "FinishPoint": an arch over the road with a chequered line,
// modelled around the pivot of the chunk it is attached to (the line at the
// chunk's centre), with its trigger box and FinishPoint component.
#pragma once

namespace engine {
class GameObject;
}

namespace game {

// Trigger box of the finish: across the road and pavements, tall enough for a
// rider in the air, thick enough that no physics step jumps it.
struct FinishArchSize {
    static constexpr float Width = 15;
    static constexpr float Height = 8;
    static constexpr float Depth = 2;
};

engine::GameObject* BuildFinishPoint();

} // namespace game
