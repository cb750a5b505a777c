// An off-screen target: a colour texture plus a depth buffer that a camera renders
// into (RenderSystem::RenderCameraToTexture) and that reads back into an Image, so
// icons can be made from 3D models. The colour texture can be drawn like any
// other (UI, materials); its rows are top-first, like every texture.
#pragma once

#include <functional>
#include <memory>

#include "engine/render/Texture.h"

namespace engine {

class RenderTexture {
public:
    // Sizes below 1 become 1.
    static std::shared_ptr<RenderTexture> Create(int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int Width() const { return m_color->Width(); }
    int Height() const { return m_color->Height(); }
    const std::shared_ptr<Texture>& ColorTexture() const { return m_color; }

    // Renderer side: the framebuffer and depth buffer names (the colour texture's
    // name lives in the texture).
    struct GpuTarget {
        unsigned framebuffer = 0, depth = 0;
    };
    const GpuTarget& Gpu() const { return m_gpu; }
    void SetGpu(const GpuTarget& target) const { m_gpu = target; }
    // Installed by the renderer while its context lives, to free GPU copies.
    static void SetGpuReleaser(std::function<void(const RenderTexture&)> releaser);

private:
    explicit RenderTexture(std::shared_ptr<Texture> color) : m_color(std::move(color)) {}

    std::shared_ptr<Texture> m_color;
    mutable GpuTarget m_gpu;
};

} // namespace engine
