/*
 * Turns a chunk index into an object tree, a root with up to three mesh children, and registers
 * one builder per index so that the tree is made by prefab name.
 */
#include "game/content/land/LandContent.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/land/CityChunkBuilder.h"
#include "game/content/land/FinishArch.h"
#include "game/props/BuffCreater.h"

namespace game {

namespace {

void AddPart(engine::GameObject& root, const char* name, std::shared_ptr<engine::Mesh> mesh,
             std::shared_ptr<engine::Material> material) {
    // A null or triangle-free mesh adds no child, so a chunk may lack any of its named parts.
    if (!mesh || mesh->TriangleCount() == 0) return;
    engine::GameObject* part = engine::GameObject::Create(name, &root.GetTransform());
    auto* renderer = part->AddComponent<engine::MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->material = std::move(material);
}

} // namespace

engine::GameObject* BuildLandChunk(int index) {
    LandMeshes meshes = CityChunkBuilder(index).Build();
    // The object name has no slash: index 3 gives "LandCity3", while its prefab key is
    // "Land/City3".
    engine::GameObject* root = engine::GameObject::Create("LandCity" + std::to_string(index));
    root->AddComponent<BuffCreater>();
    AddPart(*root, "Ground", meshes.ground, meshes.groundMaterial);
    AddPart(*root, "Blocks", meshes.blocks, meshes.blocksMaterial);
    AddPart(*root, "Glow", meshes.glow, meshes.glowMaterial);
    return root;
}

void RegisterLandContent() {
    // Each lambda copies i, since a builder called after the loop could not use a reference to it.
    for (int i = 0; i < LandChunkCount; ++i)
        engine::Resources::RegisterPrefab("Land/City" + std::to_string(i), [i] { return BuildLandChunk(i); });
    engine::Resources::RegisterPrefab("FinishPoint", BuildFinishPoint);
}

} // namespace game
