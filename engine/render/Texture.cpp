#include "engine/render/Texture.h"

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
    texture->m_unmade = texture->m_source != nullptr;
    return texture;
}

Texture::~Texture() {
    if (m_gpuHandle && Releaser()) Releaser()(m_gpuHandle);
}

void Texture::SetGpuReleaser(std::function<void(unsigned)> releaser) { Releaser() = std::move(releaser); }

} // namespace engine
