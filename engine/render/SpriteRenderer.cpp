/*
 * Turns a sprite's settings into one draw: a shared unit quad, scaled to WorldSize and shifted by
 * the pivot, with a material refilled per call.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

namespace engine {

namespace {
const Mesh& UnitQuad() {
    static const Mesh quad = [] {
        MeshBuilder b;
        b.AddQuad({1, 1}, Color::White());
        return b.Build();
    }();
    return quad;
}
} // namespace

Vector2 SpriteRenderer::WorldSize() const {
    Vector2 px = sizePixels;
    // One unset side replaces both: (50, 0) with a 200 x 100 texture becomes 200 x 100, or 2 x 1
    // units at 100 pixels per unit.
    if ((px.x <= 0 || px.y <= 0) && texture) px = {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return {std::max(0.0f, px.x) / ppu, std::max(0.0f, px.y) / ppu};
}

bool SpriteRenderer::GetDrawData(DrawData& out) {
    Vector2 size = WorldSize();
    if (size.x <= 0 || size.y <= 0 || color.a <= 0) return false;
    m_material.color = color;
    m_material.mainTexture = texture;
    m_material.lit = false;
    m_material.transparent = true;
    m_material.doubleSided = true;
    m_material.vertexColors = false;
    m_material.fog = false;
    // Pivot (0, 0) with size 2 x 1 gives (1, 0.5), moving the centred quad's bottom-left corner to
    // the origin.
    Vector3 offset{(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0};
    out.mesh = &UnitQuad();
    out.material = &m_material;
    out.localToWorld = GetTransform().LocalToWorldMatrix() * Matrix4::TRS(offset, Quaternion::Identity(), {size.x, size.y, 1});
    return true;
}

} // namespace engine
