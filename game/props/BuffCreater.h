// The prop spawner on the root of every land chunk: one random pick-up and three
// obstacles per new front chunk, all removed when the chunk is switched off.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/props/BuffType.h"

namespace game {

class BuffCreater : public engine::Component {
public:
    static constexpr int ObstacleCount = 3;
    static constexpr int MaxTilt = 10; // whole degrees either side of the chunk's pivot angle

    // The props spawned on this chunk (entries of consumed props read empty).
    std::vector<engine::Handle<engine::GameObject>> buffs;

    // One pick-up of a kind drawn from Fly to Invincible, then three SpeedDown obstacles.
    void CreatBuff();
    // One prop of `buffType` under the chunk's root, at a random whole-degree tilt.
    void SetBuffType(BuffType buffType);
    void IsCreatBuff(bool creat);

protected:
    // A chunk switched off takes its props with it, obstacles in flight included.
    void OnDisable() override;
};

} // namespace game
