/*
 * Stores, blends and converts RGBA8 pictures, with stb reading and writing the PNGs. The
 * constructor sizes the buffer to width * height * 4 bytes, and the index arithmetic relies on
 * that. Colours are packed by ToRgba8 with red in the low byte and stored byte by byte, so memory
 * order is R, G, B, A on any host. The slices are neither read nor changed here: flipping or
 * saving works on the stored pixels, and a decoded picture starts without slices.
 */
#include "engine/render/Image.h"

#include <cmath>

#include "engine/core/Log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

// Negative sizes become 0. m_pixels is sized from the clamped members, which are initialised first
// because they are declared first; the casts widen before multiplying, so a large picture does not
// overflow int.
Image::Image(int width, int height, Color fill)
    : m_width(std::max(0, width)), m_height(std::max(0, height)),
      m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4) {
    if (fill.ToRgba8() != 0) Fill(fill); // the vector starts out zeroed: transparent black
}

Color Image::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Color::Clear();
    const std::uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Image::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    std::uint32_t v = c.ToRgba8();
    std::uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
    p[0] = v & 0xFF;
    p[1] = (v >> 8) & 0xFF;
    p[2] = (v >> 16) & 0xFF;
    p[3] = (v >> 24) & 0xFF;
}

void Image::BlendPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    BlendInto(PixelAt(x, y), c);
}

namespace {
// Byte to channel value, exactly p / 255.0f, without a division per channel.
struct ByteToUnit {
    float v[256];
    ByteToUnit() {
        for (int i = 0; i < 256; ++i) v[i] = static_cast<float>(i) / 255.0f;
    }
};
const ByteToUnit kByteToUnit;
} // namespace

void Image::BlendInto(std::uint8_t* p, Color c) {
    if (c.a >= 1) { // opaque: the blend below gives the source exactly
        StoreInto(p, c);
        return;
    }
    const float da = kByteToUnit.v[p[3]];
    const float a = c.a + da * (1 - c.a);
    // Both sides fully transparent: leave before the division by a below.
    if (a <= 0) {
        p[0] = p[1] = p[2] = p[3] = 0;
        return;
    }
    const float keep = da * (1 - c.a);
    auto mix = [&](float s, std::uint8_t t) { return (s * c.a + kByteToUnit.v[t] * keep) / a; };
    StoreInto(p, {mix(c.r, p[0]), mix(c.g, p[1]), mix(c.b, p[2]), a});
}

void Image::Fill(Color c) {
    std::uint32_t v = c.ToRgba8();
    for (size_t i = 0; i + 3 < m_pixels.size(); i += 4) {
        m_pixels[i] = v & 0xFF;
        m_pixels[i + 1] = (v >> 8) & 0xFF;
        m_pixels[i + 2] = (v >> 16) & 0xFF;
        m_pixels[i + 3] = (v >> 24) & 0xFF;
    }
}

void Image::FlipVertically() {
    size_t row = static_cast<size_t>(m_width) * 4;
    // Stops at half the height, since going on would swap the rows back; with 5 rows, 0 and 4 then
    // 1 and 3 change places and row 2 stays.
    for (int y = 0; y < m_height / 2; ++y)
        std::swap_ranges(m_pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                         m_pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         m_pixels.begin() + static_cast<std::ptrdiff_t>((m_height - 1 - y) * row));
}

bool Image::SavePng(const std::string& path) const {
    if (Empty()) return false;
    if (!stbi_write_png(path.c_str(), m_width, m_height, 4, m_pixels.data(), m_width * 4)) {
        Log::Error("could not write PNG ", path);
        return false;
    }
    return true;
}

std::optional<Image> Image::DecodePng(const std::uint8_t* bytes, size_t size) {
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb expand the picture to RGBA, which the copy below counts on; n only
    // receives the file's own channel count.
    stbi_uc* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &n, 4);
    if (!data) {
        Log::Warning("PNG not decoded: ", stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return std::nullopt;
    }
    Image img(w, h);
    std::copy(data, data + static_cast<size_t>(w) * h * 4, img.m_pixels.begin());
    stbi_image_free(data);
    return img;
}

std::optional<Image> Image::LoadPng(const std::string& path) {
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::Warning("PNG not loaded: ", path);
        return std::nullopt;
    }
    Image img(w, h);
    std::copy(data, data + static_cast<size_t>(w) * h * 4, img.m_pixels.begin());
    stbi_image_free(data);
    return img;
}

} // namespace engine
