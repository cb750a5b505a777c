// Draws a mesh with a material at its object's transform. One component holds
// both (there is no separate mesh filter); either may be shared between renderers.
#pragma once

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material; // null draws lit white

    bool GetDrawData(DrawData& out) override;
};

} // namespace engine
