// Base of the components the RenderSystem draws (MeshRenderer, SpriteRenderer).
// Enabled renderers of active objects keep themselves in one list, so the renderer
// walks no component it does not draw and allocates nothing to find them.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Mesh;
struct Material;

// One draw: geometry, surface and the mesh-to-world matrix; valid for the current frame.
struct DrawData {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Matrix4 localToWorld;
};

class Renderer : public Component {
public:
    // Transparent renderers draw in increasing order, then back to front.
    int sortingOrder = 0;

    // Fills `out` with what to draw now; false when there is nothing to draw.
    virtual bool GetDrawData(DrawData& out) = 0;

    // Enabled renderers of active objects, in the order they were enabled.
    static const std::vector<Renderer*>& ActiveRenderers();

protected:
    // Subclasses that override these must call them: they keep the list.
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
