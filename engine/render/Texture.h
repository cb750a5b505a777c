// A texture: a CPU picture plus, when a GL context exists, its GPU copy, which
// the renderer uploads lazily whenever the picture changed. Headless runs keep
// only the picture, so everything that makes textures works without a window.
// Once uploaded the CPU picture is let go (it would double the memory of every
// picture), unless KeepPixels says code reads or edits it later.
// A coverage texture (glyph pages) holds one byte per pixel instead of a
// picture: it is drawn as white with that byte as alpha, at a quarter of the
// memory of RGBA on both sides.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Clamp, Repeat };

class Texture {
public:
    static std::shared_ptr<Texture> Create(Image image, TextureFilter filter = TextureFilter::Linear,
                                           TextureWrap wrap = TextureWrap::Clamp);
    // A texture whose picture (and so its size) is made by `source` only when first
    // read: runs that draw nothing and ask no sizes never make it.
    static std::shared_ptr<Texture> CreateUnmade(std::function<Image()> source, TextureFilter filter = TextureFilter::Linear,
                                                 TextureWrap wrap = TextureWrap::Clamp);
    // A picture of that size whose pixels are asked of `source` when first needed (its
    // upload, a reader), and let go after each upload like any picture with a source.
    static std::shared_ptr<Texture> CreateFromSource(int width, int height, std::function<Image()> source,
                                                     TextureFilter filter = TextureFilter::Linear,
                                                     TextureWrap wrap = TextureWrap::Clamp);
    // White with a per-pixel alpha, all zero at first; kept on the CPU (it is edited).
    static std::shared_ptr<Texture> CreateCoverage(int width, int height, TextureFilter filter = TextureFilter::Linear);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    std::string name;

    // The picture's size; for a picture stored narrow, the whole one's (what layout sees).
    int Width() const {
        if (m_unmade) Pixels();
        return m_slices ? m_slices->x.whole : m_width;
    }
    int Height() const {
        if (m_unmade) Pixels();
        return m_slices ? m_slices->y.whole : m_height;
    }
    // The stored picture (what is uploaded; narrow when Slices() is set); one let go
    // after upload is made again from its source first.
    const Image& Pixels() const {
        if (m_image.Empty() && m_source) {
            m_image = m_source();
            // An unmade texture learns its size now; a known one keeps it if the source fails.
            if (m_unmade || !m_image.Empty()) {
                m_unmade = false;
                m_width = m_image.Width();
                m_height = m_image.Height();
                m_slices = m_image.Slices();
            }
        }
        return m_image;
    }
    // How the stored picture makes the whole one; null when it is stored whole.
    const PictureSlices* Slices() const {
        if (m_unmade) Pixels();
        return m_slices ? &*m_slices : nullptr;
    }
    // For a texture made from a source whose size is known ahead (CreateFromSource).
    void SetSlices(std::optional<PictureSlices> slices) { m_slices = slices; }
    // The whole picture, put together from the stored one (code that reads pixels by
    // the picture's own coordinates).
    Image WholePixels() const { return ExpandSlices(Pixels()); }
    // False while a texture made by CreateUnmade has not been read.
    bool Made() const { return !m_unmade; }
    // Edits go to the GPU at the next draw that uses the texture.
    Image& EditPixels() {
        Pixels();
        ++m_version;
        return m_image;
    }
    void Replace(Image image) {
        m_unmade = false;
        m_image = std::move(image);
        m_width = m_image.Width();
        m_height = m_image.Height();
        m_slices = m_image.Slices();
        ++m_version;
    }
    // Where the picture can be had again (a cache file, its painter): with one, the
    // CPU copy is let go after each upload and remade when a new context or a reader
    // needs it. Without one the texture keeps its pixels.
    void SetPixelSource(std::function<Image()> source) { m_source = std::move(source); }
    // For textures whose pixels are edited after upload (glyph atlases).
    void KeepPixels() { m_keepPixels = true; }
    // Renderer side, after an upload.
    void ReleasePixelsAfterUpload() {
        if (m_source && !m_keepPixels) m_image = Image();
    }
    // Render targets: the GPU draws into them, so their CPU picture is never needed.
    void ReleaseTargetPixels() {
        if (m_renderTarget) m_image = Image();
    }
    // Coverage textures: the alpha bytes, row 0 at the top; Pixels() is empty.
    bool IsCoverage() const { return m_coverageTexture; }
    const std::vector<std::uint8_t>& Coverage() const { return m_coverage; }
    std::vector<std::uint8_t>& EditCoverage() {
        ++m_version;
        return m_coverage;
    }
    // Renderer side: true when there is a picture to upload.
    bool HasPixels() const { return m_coverageTexture ? !m_coverage.empty() : !Pixels().Empty(); }
    // For tests and memory figures: whether the CPU copy is held right now.
    bool HoldsPixels() const { return !m_image.Empty() || !m_coverage.empty(); }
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
        : m_image(std::move(image)), m_width(m_image.Width()), m_height(m_image.Height()), m_slices(m_image.Slices()),
          m_filter(filter), m_wrap(wrap) {}

    mutable Image m_image;
    std::vector<std::uint8_t> m_coverage;
    bool m_coverageTexture = false;
    std::function<Image()> m_source;
    mutable int m_width = 0, m_height = 0; // the stored picture's
    mutable std::optional<PictureSlices> m_slices;
    mutable bool m_unmade = false;
    bool m_keepPixels = false;
    TextureFilter m_filter;
    TextureWrap m_wrap;
    unsigned m_gpuHandle = 0;
    std::uint64_t m_version = 1;
    std::uint64_t m_gpuVersion = 0;
    bool m_renderTarget = false;
};

} // namespace engine
