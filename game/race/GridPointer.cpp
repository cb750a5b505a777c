#include "game/race/GridPointer.h"

#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/race/GameCentral.h"

namespace game {

using namespace engine;

void GridPointer::LateUpdate() {
    GameObject* arrow = Arrow.Get();
    if (!arrow || Runtime::NothingLooks()) return; // a mesh without a collider: only seen
    const bool shown = GameCentral::CurrentGameState() == GameState::Preparation;
    if (arrow->ActiveSelf() != shown) arrow->SetActive(shown);
    if (!shown) return;
    const float bob = Bob * std::sin(2 * kPi * BobRate * static_cast<float>(Time::Now()));
    Transform& t = arrow->GetTransform();
    t.SetLocalPosition({0, Height + bob, 0});
    // Flat toward the camera whichever way the grid view looks.
    const Camera* camera = Camera::Main();
    const float yaw = camera ? camera->GetTransform().EulerAngles().y : 0;
    t.SetRotation(Quaternion::Euler({0, yaw, 0}));
}

GameObject* AddGridPointer(GameObject& rider) {
    GameObject* host = GameObject::Create("GridPointer", &rider.GetTransform());
    GameObject* arrow = GameObject::Create("Arrow", &host->GetTransform());
    // An arrow pointing down, its tip at the node: orange with a white rim behind.
    const std::vector<Vector2> shape{{0, 0}, {0.34f, 0.36f}, {0.14f, 0.36f}, {0.14f, 0.72f},
                                     {-0.14f, 0.72f}, {-0.14f, 0.36f}, {-0.34f, 0.36f}};
    std::vector<Vector2> rim;
    for (const Vector2& p : shape) rim.push_back({p.x * 1.3f, (p.y - 0.36f) * 1.22f + 0.36f - 0.05f});
    MeshBuilder b;
    (void)b.AddExtrusion(shape, 0.1f, Color::Hex(0xFF8A1F));
    (void)b.AddExtrusion(rim, 0.06f, Color::White(), Matrix4::TRS({0, 0, 0.05f}, Quaternion::Identity(), Vector3::One()));
    auto* renderer = arrow->AddComponent<MeshRenderer>();
    renderer->mesh = b.BuildShared();
    renderer->material = Material::Create(Color::White(), false); // unlit: the same bright orange from any side
    arrow->GetTransform().SetLocalPosition({0, GridPointer::Height, 0});
    host->AddComponent<GridPointer>()->Arrow = arrow;
    return host;
}

} // namespace game
