#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> renderers;
    return renderers;
}
} // namespace

const std::vector<Renderer*>& Renderer::ActiveRenderers() { return Registry(); }

// The runtime calls OnDisable before destroying an enabled component, so the list never dangles.
void Renderer::OnEnable() { Registry().push_back(this); }

void Renderer::OnDisable() { std::erase(Registry(), this); }

} // namespace engine
