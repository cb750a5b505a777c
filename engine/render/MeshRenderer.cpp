/*
 * Fills a draw record with borrowed mesh and material pointers and the world matrix, or returns
 * false, leaving it untouched, without a mesh or indices.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
const Material& DefaultMaterial() {
    static const Material material;
    return material;
}
} // namespace

bool MeshRenderer::GetDrawData(DrawData& out) {
    if (!mesh || mesh->Indices().empty()) return false;
    out.mesh = mesh.get();
    out.material = material ? material.get() : &DefaultMaterial();
    out.localToWorld = GetTransform().LocalToWorldMatrix();
    return true;
}

} // namespace engine
