// A texture: a CPU picture plus, when a GL context exists, its GPU copy, which
// the renderer uploads lazily whenever the picture changed. Headless runs keep
// only the picture, so everything that makes textures works without a window.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Image.h"

namespace engine {

enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Clamp, Repeat };

class Texture {
public:
    static std::shared_ptr<Texture> Create(Image image, TextureFilter filter = TextureFilter::Linear,
                                           TextureWrap wrap = TextureWrap::Clamp);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    std::string name;

    int Width() const { return m_image.Width(); }
    int Height() const { return m_image.Height(); }
    const Image& Pixels() const { return m_image; }
    // Edits go to the GPU at the next draw that uses the texture.
    Image& EditPixels() {
        ++m_version;
        return m_image;
    }
    void Replace(Image image) {
        m_image = std::move(image);
        ++m_version;
    }
    TextureFilter Filter() const { return m_filter; }
    TextureWrap Wrap() const { return m_wrap; }

    // Renderer side: the GL name and the picture version it holds.
    unsigned GpuHandle() const { return m_gpuHandle; }
    std::uint64_t Version() const { return m_version; }
    std::uint64_t GpuVersion() const { return m_gpuVersion; }
    void SetGpu(unsigned handle, std::uint64_t version) {
        m_gpuHandle = handle;
        m_gpuVersion = version;
    }
    // A texture drawn into by the GPU (render target): its picture is not uploaded.
    bool IsRenderTarget() const { return m_renderTarget; }
    void MarkRenderTarget() { m_renderTarget = true; }

    // Installed by the renderer while its context lives, to free GPU copies.
    static void SetGpuReleaser(std::function<void(unsigned)> releaser);

private:
    Texture(Image image, TextureFilter filter, TextureWrap wrap)
        : m_image(std::move(image)), m_filter(filter), m_wrap(wrap) {}

    Image m_image;
    TextureFilter m_filter;
    TextureWrap m_wrap;
    unsigned m_gpuHandle = 0;
    std::uint64_t m_version = 1;
    std::uint64_t m_gpuVersion = 0;
    bool m_renderTarget = false;
};

} // namespace engine
