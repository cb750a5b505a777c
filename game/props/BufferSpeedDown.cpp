/*
 * Chooses one obstacle model at random as the prop wakes and places it under the parent object.
 */
#include "game/props/BufferSpeedDown.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"

namespace game {

using namespace engine;

void BufferSpeedDown::Awake() {
    if (BuffNames.empty()) {
        Log::Warning("BufferSpeedDown on \"", GetGameObject().Name(), "\" has no obstacle models");
        return;
    }
    // The empty list was turned away above, so the range holds at least one index.
    const int k = Random::Range(0, static_cast<int>(BuffNames.size()));
    GameObject* parent = m_Transform.Get();
    if (!parent) parent = &GetGameObject();
    GameObject* model = Resources::Instantiate(BuffNames[static_cast<size_t>(k)], &parent->GetTransform(), false);
    // Stored before the null test, so Model() reads empty when the model could not be made.
    m_model = model;
    if (!model) return;
    Transform& t = model->GetTransform();
    // With StayCenter = 0, model 0 sits at x = 0 and model 1 lands anywhere across the lane width.
    t.SetLocalPosition({k == StayCenter ? 0.0f : Random::Range(-LaneHalfWidth, LaneHalfWidth), 0, 0});
    t.SetLocalEulerAngles({});
    t.SetLocalScale(Vector3::One());
}

} // namespace game
