// How a mesh's surface is drawn: tint, optional main texture with an offset and
// scale applied to the uvs (flip-book overlays animate the offset), lit or unlit,
// opaque or alpha-blended, culled or double-sided, with or without vertex colours.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace engine {

struct Material {
    std::string name;
    Color color = Color::White();
    std::shared_ptr<Texture> mainTexture; // null samples white
    Vector2 mainTextureOffset{0, 0};
    Vector2 mainTextureScale{1, 1};
    bool lit = true;
    bool transparent = false;  // alpha-blended, drawn after opaque ones, back to front, no depth writes
    bool doubleSided = false;
    bool vertexColors = true;  // multiply by the mesh's vertex colours
    bool fog = true;           // affected by RenderSettings fog

    static std::shared_ptr<Material> Create(Color color = Color::White(), bool lit = true) {
        auto m = std::make_shared<Material>();
        m->color = color;
        m->lit = lit;
        return m;
    }
};

} // namespace engine
