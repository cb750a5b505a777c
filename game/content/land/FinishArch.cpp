#include "game/content/land/FinishArch.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/land/DrumPlacement.h"
#include "game/race/FinishPoint.h"

namespace game {

namespace {

using engine::Color;

std::shared_ptr<engine::Mesh> ArchMesh() {
    engine::MeshBuilder b;
    const Color pillar = Color::Hex(0xE8E8EC), banner = Color::Hex(0xD8282E), black = Color::Hex(0x151515);
    const Color white = Color::Hex(0xF6F6F6);
    for (float side : {-1.0f, 1.0f}) {
        b.AddBox({0, 0, 0}, {0.8f, 7.6f, 0.8f}, pillar, DrumPlacement::At(0, side * 5.6f, 3.8f + 0.16f));
        b.AddBox({0, 0, 0}, {1.4f, 0.3f, 1.4f}, black, DrumPlacement::At(0, side * 5.6f, 0.31f));
    }
    b.AddBox({0, 0, 0}, {12.0f, 1.6f, 0.5f}, banner, DrumPlacement::At(0, 0, 7.0f));
    // Chequered strips on the banner and across the road.
    constexpr int kSquares = 16;
    const float cell = 8.0f / kSquares;
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < kSquares; ++k) {
            const Color c = (k + row) % 2 == 0 ? black : white;
            const float x = -4.0f + cell * (static_cast<float>(k) + 0.5f);
            b.AddPlane({cell, cell}, 1, c, DrumPlacement::At(cell * (static_cast<float>(row) - 0.5f), x, 0.07f));
            b.AddBox({0, 0, 0}, {cell * 1.4f, 0.35f, 0.05f}, c,
                     DrumPlacement::At(-0.28f, x * 1.4f, 6.55f + 0.35f * static_cast<float>(row)));
        }
    return b.BuildShared();
}

} // namespace

engine::GameObject* BuildFinishPoint() {
    engine::GameObject* root = engine::GameObject::Create("FinishPoint");
    auto* box = root->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({FinishArchSize::Width, FinishArchSize::Height, FinishArchSize::Depth});
    box->SetCenter({0, DrumPlacement::Radius + FinishArchSize::Height / 2, 0});

    engine::GameObject* center = engine::GameObject::Create("FinishPointCenter", &root->GetTransform());
    center->GetTransform().SetLocalPosition({0, DrumPlacement::Radius, 0});

    engine::GameObject* arch = engine::GameObject::Create("Arch", &root->GetTransform());
    auto* renderer = arch->AddComponent<engine::MeshRenderer>();
    renderer->mesh = ArchMesh();
    renderer->material = engine::Material::Create(Color::White(), true);

    auto* finish = root->AddComponent<FinishPoint>();
    finish->m_BoxCollider = box;
    finish->FinishPointCenter = center;
    return root;
}

} // namespace game
