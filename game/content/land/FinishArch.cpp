/*
 * Builds the finish arch and its trigger as one object tree whose root sits on the drum axis. The
 * meshes and the collider are placed at the drum's radius, so turning the root carries the whole
 * arch around the track. Small helpers each build one mesh, and BuildFinishPoint hangs them under
 * the root and connects the FinishPoint component.
 */
#include "game/content/land/FinishArch.h"

#include <memory>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/land/DrumPlacement.h"
#include "game/race/FinishPoint.h"

namespace game {

namespace {

using engine::Color;

const Color kArchPillar = Color::Hex(0xE8E8EC), kArchBanner = Color::Hex(0xD8282E);
const Color kArchBlack = Color::Hex(0x151515), kArchWhite = Color::Hex(0xF6F6F6);
constexpr int kArchSquares = 16;
// Sixteen squares of 0.5 fill the 8-unit road exactly; their centres run from -3.75 to 3.75.
constexpr float kArchCell = 8.0f / kArchSquares;

Color ArchSquare(int k, int row) { return (k + row) % 2 == 0 ? kArchBlack : kArchWhite; }
float ArchSquareX(int k) { return -4.0f + kArchCell * (static_cast<float>(k) + 0.5f); }

std::shared_ptr<engine::Mesh> PillarMesh(float side) {
    engine::MeshBuilder b;
    // The pillar spans 0.16 to 7.76 in height, starting level with the bottom of its foot. Across
    // the road it covers 5.2 to 6, so its outer side lines up with the end of the 12-unit banner.
    b.AddBox({0, 0, 0}, {0.8f, 7.6f, 0.8f}, kArchPillar, DrumPlacement::At(0, side * 5.6f, 3.8f + 0.16f));
    b.AddBox({0, 0, 0}, {1.4f, 0.3f, 1.4f}, kArchBlack, DrumPlacement::At(0, side * 5.6f, 0.31f));
    return b.BuildShared();
}

// The banner with its chequered strip, overhead.
std::shared_ptr<engine::Mesh> BannerMesh() {
    engine::MeshBuilder b;
    b.AddBox({0, 0, 0}, {12.0f, 1.6f, 0.5f}, kArchBanner, DrumPlacement::At(0, 0, 7.0f));
    // Stretching the squares by 1.4 spreads the strip to 11.2 units. Its centre at -0.28 puts it
    // just in front of the banner's face at -0.25; any closer and it would sink into the banner.
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < kArchSquares; ++k)
            b.AddBox({0, 0, 0}, {kArchCell * 1.4f, 0.35f, 0.05f}, ArchSquare(k, row),
                     DrumPlacement::At(-0.28f, ArchSquareX(k) * 1.4f, 6.55f + 0.35f * static_cast<float>(row)));
    return b.BuildShared();
}

// The chequered line across the road.
std::shared_ptr<engine::Mesh> LineMesh() {
    engine::MeshBuilder b;
    // The rows are centred 0.25 before and after the pivot, making a line one unit deep. The
    // height of 0.07 keeps it from coinciding with the road surface.
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < kArchSquares; ++k)
            b.AddPlane({kArchCell, kArchCell}, 1, ArchSquare(k, row),
                       DrumPlacement::At(kArchCell * (static_cast<float>(row) - 0.5f), ArchSquareX(k), 0.07f));
    return b.BuildShared();
}

} // namespace

engine::GameObject* BuildFinishPoint() {
    engine::GameObject* root = engine::GameObject::Create("FinishPoint");
    auto* box = root->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({FinishArchSize::Width, FinishArchSize::Height, FinishArchSize::Depth});
    // Raising the centre by half the height rests the bottom of the trigger box on the road.
    box->SetCenter({0, DrumPlacement::Radius + FinishArchSize::Height / 2, 0});

    engine::GameObject* center = engine::GameObject::Create("FinishPointCenter", &root->GetTransform());
    center->GetTransform().SetLocalPosition({0, DrumPlacement::Radius, 0});

    // One renderer per solid piece, so each has bounds of its own: the close
    // finish view passes under the banner, beside the pillars.
    engine::GameObject* arch = engine::GameObject::Create("Arch", &root->GetTransform());
    const auto material = engine::Material::Create(Color::White(), true);
    const std::pair<const char*, std::shared_ptr<engine::Mesh>> pieces[] = {
        {"PillarLeft", PillarMesh(-1)}, {"PillarRight", PillarMesh(1)}, {"Banner", BannerMesh()}, {"Line", LineMesh()}};
    for (const auto& [name, mesh] : pieces) {
        auto* renderer = engine::GameObject::Create(name, &arch->GetTransform())->AddComponent<engine::MeshRenderer>();
        renderer->mesh = mesh;
        renderer->material = material;
    }

    auto* finish = root->AddComponent<FinishPoint>();
    // These pointers are set only once the component exists, so nothing that runs inside
    // AddComponent can rely on them.
    finish->m_BoxCollider = box;
    finish->FinishPointCenter = center;
    return root;
}

} // namespace game
