#include "game/riders/WheelRotateSelf.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace game {

void WheelRotateSelf::Awake()
{
    if (!m_Transform) m_Transform = &GetGameObject();
}

void WheelRotateSelf::Update()
{
    // A turning wheel is only seen: no collider turns with it.
    if (banRotate || engine::Runtime::NothingLooks()) return;
    engine::GameObject* node = m_Transform.Get();
    if (!node) return;
    const float step = angle * engine::Time::DeltaTime();
    if (step == 0) return;
    engine::Transform& t = node->GetTransform();
    // One axis at a time, in local space, so each enabled axis turns by the full step.
    if (RotateAxialX) t.Rotate(engine::Vector3{1, 0, 0}, step, engine::Space::Self);
    if (RotateAxialY) t.Rotate(engine::Vector3{0, 1, 0}, step, engine::Space::Self);
    if (RotateAxialZ) t.Rotate(engine::Vector3{0, 0, 1}, step, engine::Space::Self);
}

} // namespace game
