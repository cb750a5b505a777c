/*
 * Wraps a clamped, linearly filtered colour texture as a render target and, on destruction, passes
 * itself to a callback the renderer installs.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace engine {

namespace {
std::function<void(const RenderTexture&)>& Releaser() {
    static std::function<void(const RenderTexture&)> releaser;
    return releaser;
}
} // namespace

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height) {
    auto color = Texture::Create(Image(std::max(1, width), std::max(1, height)), TextureFilter::Linear,
                                 TextureWrap::Clamp);
    color->MarkRenderTarget();
    return std::shared_ptr<RenderTexture>(new RenderTexture(std::move(color)));
}

RenderTexture::~RenderTexture() {
    // The destructor body runs before m_color is destroyed, so the callback can still read the
    // colour texture.
    if (m_gpu.framebuffer && Releaser()) Releaser()(*this);
}

void RenderTexture::SetGpuReleaser(std::function<void(const RenderTexture&)> releaser) {
    Releaser() = std::move(releaser);
}

} // namespace engine
