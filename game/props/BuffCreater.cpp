/*
 * Fills a land chunk with props and remembers them in buffs, so that switching the chunk off can
 * destroy them.
 */
#include "game/props/BuffCreater.h"

#include "engine/core/Random.h"
#include "engine/core/Resources.h"

namespace game {

using namespace engine;

void BuffCreater::CreatBuff() {
    // The upper bound is left out, so the draw is 0 to 4 and never SpeedDown (5).
    SetBuffType(static_cast<BuffType>(Random::Range(0, static_cast<int>(BuffType::SpeedDown))));
    for (int i = 0; i < ObstacleCount; ++i) SetBuffType(BuffType::SpeedDown);
}

void BuffCreater::SetBuffType(BuffType buffType) {
    GameObject* prop = Resources::Instantiate(BuffResourceName(buffType), &GetTransform(), false);
    // A prop that could not be made is skipped and leaves no entry in buffs.
    if (!prop) return;
    Transform& t = prop->GetTransform();
    t.SetLocalPosition({});
    // The draw is 0 to 20, which gives a tilt from 10 down to -10.
    t.SetLocalEulerAngles({static_cast<float>(MaxTilt - Random::Range(0, 2 * MaxTilt + 1)), 0, 0});
    t.SetLocalScale(Vector3::One());
    buffs.emplace_back(prop);
}

void BuffCreater::IsCreatBuff(bool creat) {
    if (creat) CreatBuff();
}

void BuffCreater::OnDisable() {
    for (const Handle<GameObject>& prop : buffs)
        if (GameObject* p = prop.Get()) Destroy(p);
    buffs.clear();
}

} // namespace game
