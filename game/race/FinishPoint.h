// The finish object: publishes the centre of its line to GameCentral and ends
// the race when the first rider's body enters its trigger, once per object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class BoxCollider;
}

namespace game {

class FinishPoint : public engine::Component {
public:
    engine::Handle<engine::BoxCollider> m_BoxCollider; // the trigger box
    engine::Handle<engine::GameObject> FinishPointCenter; // marks the finish line

    void OnTriggerEnter(const engine::Contact& other) override;

protected:
    void Awake() override;

private:
    bool m_fired = false;
};

} // namespace game
