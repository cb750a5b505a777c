// A CPU-side RGBA8 picture: what textures are made from, what the painter
// draws on and what screenshots read back into. Row 0 is the top row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Color.h"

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
    void Fill(Color c);

    std::uint8_t* Data() { return m_pixels.data(); }
    const std::uint8_t* Data() const { return m_pixels.data(); }
    size_t ByteSize() const { return m_pixels.size(); }

    // Reverses the row order (GL reads bottom row first).
    void FlipVertically();

    [[nodiscard]] bool SavePng(const std::string& path) const;
    static std::optional<Image> LoadPng(const std::string& path);
    static std::optional<Image> DecodePng(const std::uint8_t* bytes, size_t size);

private:
    int m_width = 0, m_height = 0;
    std::vector<std::uint8_t> m_pixels; // RGBA, row-major, top row first
};

} // namespace engine
