// The track builder: keeps three land chunks laid as consecutive 22.5-degree
// slices of a drum around an axis along x under the human rider, turns the drum
// backwards at the human's speed, swaps a chunk every 50 units of travel, gives
// each new front chunk its props and, in the final stretch, the finish object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class SceneControl : public engine::Component {
public:
    static constexpr float LANDRADIUS = 127.32389831542969f; // drum radius: 800 units around
    static constexpr float LANDLONG = 50;                    // chunk length along the road
    static constexpr float LANDANGLE = 22.5f;                // chunk angle, degrees
    // The final-stretch swap that carries the finish (0-based: the third).
    static constexpr int FinishSwap = 2;

    // The human rider's node, looked up when first active (and again when gone).
    engine::Handle<engine::GameObject> TransformPlayer;
    float PlayerDistance = 0;
    engine::Handle<engine::GameObject> currentLand;  // under the human: angle in (-22.5, 0]
    engine::Handle<engine::GameObject> nextLand;     // current + 22.5
    engine::Handle<engine::GameObject> nextNextLand; // the front chunk: current + 45
    engine::Handle<engine::GameObject> finishObject;
    engine::Handle<engine::GameObject> Help;         // hidden whenever a track is laid
    int creatFinish = 0;                             // chunk swaps in the final stretch

    // Lays a fresh track: the finish removed, three new pool chunks at 0, 22.5
    // and 45 degrees, props on the front one.
    void CreaterLand();

protected:
    void Awake() override;
    void Update() override;

private:
    engine::GameObject* Human();
    void Swap();
    // Pivots on the drum axis under the human, angles current, +22.5, +45.
    void Place();
    // Props for a new front chunk through its prop spawner, when it has one.
    static void CreatBuff(engine::GameObject* chunk);

    // The current chunk's angle; the other two follow at +22.5 and +45. Kept here
    // so the drum keeps its pace even when a pool entry is missing.
    float m_angle = 0;
    bool m_laid = false; // nothing turns before the first track is laid
};

} // namespace game
