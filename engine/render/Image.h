// A CPU-side RGBA8 picture: what textures are made from, what the painter
// draws on and what screenshots read back into. Row 0 is the top row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/PictureSlices.h"

namespace engine {

class Image {
public:
    Image() = default;
    Image(int width, int height, Color fill = Color::Clear());

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Empty() const { return m_width == 0 || m_height == 0; }

    // Out-of-range reads give transparent black; out-of-range writes are ignored.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Source-over blend of `c` onto the pixel.
    void BlendPixel(int x, int y, Color c);
    // The same blend on an RGBA byte quadruple of a picture, unchecked: for painters'
    // inner loops, which clip once per row.
    static void BlendInto(std::uint8_t* p, Color c);
    static void StoreInto(std::uint8_t* p, Color c) {
        const std::uint32_t v = c.ToRgba8();
        p[0] = v & 0xFF;
        p[1] = (v >> 8) & 0xFF;
        p[2] = (v >> 16) & 0xFF;
        p[3] = (v >> 24) & 0xFF;
    }
    std::uint8_t* PixelAt(int x, int y) { return &m_pixels[(static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4]; }
    const std::uint8_t* PixelAt(int x, int y) const {
        return &m_pixels[(static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4];
    }
    void Fill(Color c);

    std::uint8_t* Data() { return m_pixels.data(); }
    const std::uint8_t* Data() const { return m_pixels.data(); }
    size_t ByteSize() const { return m_pixels.size(); }

    // Reverses the row order (GL reads bottom row first).
    void FlipVertically();

    // Set on a picture stored narrow (engine/render/PictureSlices.h): its pixels are
    // the stored ones and the slices say how they make the whole picture.
    const std::optional<PictureSlices>& Slices() const { return m_slices; }
    void SetSlices(std::optional<PictureSlices> slices) { m_slices = slices; }

    [[nodiscard]] bool SavePng(const std::string& path) const;
    static std::optional<Image> LoadPng(const std::string& path);
    static std::optional<Image> DecodePng(const std::uint8_t* bytes, size_t size);

private:
    int m_width = 0, m_height = 0;
    std::vector<std::uint8_t> m_pixels; // RGBA, row-major, top row first
    std::optional<PictureSlices> m_slices;
};

} // namespace engine
