/*
 * Registers a builder for each body and wheel model, then the equipment pictures. A builder
 * creates a fresh GameObject each time it runs, but takes its mesh from a cache and its material
 * from one shared instance. Bodies carry two empty child nodes that mark where the wheels go, and
 * wheels carry their own spinner.
 */
#include "game/content/equipment/EquipmentContent.h"

#include <array>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/equipment/EquipPictures.h"
#include "game/content/equipment/MotorbikeMeshes.h"
#include "game/riders/WheelRotateSelf.h"

namespace game {

namespace {

using namespace engine;

const std::shared_ptr<Material>& SharedMaterial() {
    // Bodies and wheels all use this one instance, so changing it at run time changes every bike.
    static const std::shared_ptr<Material> material = Material::Create(Color::White(), true);
    return material;
}

// Meshes are built on first use and shared by every copy of the model.
template <size_t N, class Build> const std::shared_ptr<Mesh>& CachedMesh(int index, Build build) {
    // Each lambda type makes its own instantiation, so bodies and wheels have separate arrays that
    // last for the whole process. The index must lie within 0 to N - 1.
    static std::array<std::shared_ptr<Mesh>, N> meshes;
    auto& mesh = meshes[static_cast<size_t>(index)];
    if (!mesh) mesh = build();
    return mesh;
}

GameObject* BuildBody(int identify) {
    const MotorbikeBodyDesign& design = BodyDesign(identify);
    GameObject* root = GameObject::Create("MotorbikeBody_" + std::to_string(identify));
    auto* renderer = root->AddComponent<MeshRenderer>();
    renderer->mesh = CachedMesh<kMotorbikeBodyDesignCount>(identify, [&] { return BuildMotorbikeBodyMesh(design); });
    renderer->mesh->name = root->Name();
    renderer->material = SharedMaterial();
    GameObject* front = GameObject::Create(kWheelFrontPointName, &root->GetTransform());
    // Axle height equals the wheel radius, so a wheel centred on the node touches the body's y =
    // 0.
    front->GetTransform().SetLocalPosition({0, kWheelRadius, design.frontWheelZ});
    GameObject* back = GameObject::Create(kWheelBackPointName, &root->GetTransform());
    back->GetTransform().SetLocalPosition({0, kWheelRadius, design.backWheelZ});
    return root;
}

GameObject* BuildWheel(int identify) {
    GameObject* root = GameObject::Create("MotorbikeWheel_" + std::to_string(identify));
    auto* renderer = root->AddComponent<MeshRenderer>();
    renderer->mesh = CachedMesh<kMotorbikeWheelDesignCount>(identify, [&] { return BuildMotorbikeWheelMesh(WheelDesign(identify)); });
    renderer->mesh->name = root->Name();
    renderer->material = SharedMaterial();
    auto* spinner = root->AddComponent<WheelRotateSelf>();
    // The wheel lies in the y-z plane, which makes x its axle; turning about another axis would
    // make it tumble.
    spinner->RotateAxialX = true;
    spinner->RotateAxialY = false;
    spinner->RotateAxialZ = false;
    spinner->m_Transform = root;
    return root;
}

} // namespace

void RegisterEquipmentContent() {
    // Covers all designs, unlike the pictures, which stop at the catalogue's count.
    for (int i = 0; i < kMotorbikeBodyDesignCount; ++i)
        Resources::RegisterPrefab(kMotorbikeBodyPrefabPrefix + std::to_string(i), [i] { return BuildBody(i); });
    for (int i = 0; i < kMotorbikeWheelDesignCount; ++i)
        Resources::RegisterPrefab(kMotorbikeWheelPrefabPrefix + std::to_string(i), [i] { return BuildWheel(i); });
    RegisterEquipPictures();
}

} // namespace game
