/*
 * Creates textures in four states: with pixels in hand, with size and pixels awaiting a source,
 * with only the pixels awaiting it, or as a zeroed alpha buffer. Destruction hands the GPU name to
 * the releaser, if both exist.
 */
#include "engine/render/Texture.h"

#include <algorithm>

namespace engine {

namespace {
std::function<void(unsigned)>& Releaser() {
    static std::function<void(unsigned)> releaser;
    return releaser;
}
} // namespace

std::shared_ptr<Texture> Texture::Create(Image image, TextureFilter filter, TextureWrap wrap) {
    return std::shared_ptr<Texture>(new Texture(std::move(image), filter, wrap));
}

std::shared_ptr<Texture> Texture::CreateUnmade(std::function<Image()> source, TextureFilter filter, TextureWrap wrap) {
    std::shared_ptr<Texture> texture(new Texture(Image(), filter, wrap));
    texture->m_source = std::move(source);
    // With no source the texture counts as made; otherwise size queries would keep calling
    // Pixels(), which clears the flag only after running a source.
    texture->m_unmade = texture->m_source != nullptr;
    return texture;
}

std::shared_ptr<Texture> Texture::CreateFromSource(int width, int height, std::function<Image()> source,
                                                   TextureFilter filter, TextureWrap wrap) {
    auto texture = std::shared_ptr<Texture>(new Texture(Image(), filter, wrap));
    // Sizes known ahead let Width() and Height() answer without running the source.
    texture->m_width = std::max(0, width);
    texture->m_height = std::max(0, height);
    texture->m_source = std::move(source);
    return texture;
}

std::shared_ptr<Texture> Texture::CreateCoverage(int width, int height, TextureFilter filter) {
    auto texture = std::shared_ptr<Texture>(new Texture(Image(), filter, TextureWrap::Clamp));
    texture->m_width = std::max(0, width);
    texture->m_height = std::max(0, height);
    texture->m_coverageTexture = true;
    texture->m_keepPixels = true;
    // Widening before the multiplication keeps large sizes from overflowing int.
    texture->m_coverage.assign(static_cast<size_t>(texture->m_width) * static_cast<size_t>(texture->m_height), 0);
    return texture;
}

Texture::~Texture() {
    if (m_gpuHandle && Releaser()) Releaser()(m_gpuHandle);
}

void Texture::SetGpuReleaser(std::function<void(unsigned)> releaser) { Releaser() = std::move(releaser); }

} // namespace engine
