// A textured quad in world space facing -z (towards a camera looking along +z),
// sized from pixels: world size = size in pixels / pixelsPerUnit. Unlit,
// alpha-blended, double-sided and unfogged; screen fitting scales its object.
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Texture> texture;
    Color color = Color::White();
    Vector2 sizePixels{0, 0};   // zero: the texture's size
    float pixelsPerUnit = 100;
    Vector2 pivot{0.5f, 0.5f};  // 0..1 across the quad, (0,0) bottom-left

    // Size in local units (before the object's scale).
    Vector2 WorldSize() const;

    bool GetDrawData(DrawData& out) override;

private:
    Material m_material;
};

} // namespace engine
