#include "engine/text/GlyphAtlas.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Beyond Unicode: the key of each size's notdef box, shared by every missing code point.
constexpr char32_t kNotdefKey = 0x110000;

std::uint64_t Key(char32_t codePoint, int pixelSize) {
    return (static_cast<std::uint64_t>(pixelSize) << 32) | codePoint;
}

} // namespace

GlyphAtlas::GlyphAtlas(Font& font, GlyphAtlasOptions options) : m_font(font), m_options(options) {
    m_options.pageSize = std::max(8, m_options.pageSize);
    m_options.padding = std::clamp(m_options.padding, 0, m_options.pageSize / 4);
}

bool GlyphAtlas::Contains(char32_t codePoint, int pixelSize) const {
    return m_glyphs.contains(Key(codePoint, std::clamp(pixelSize, 1, Font::kMaxPixelSize)));
}

AtlasGlyph GlyphAtlas::Get(char32_t codePoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, Font::kMaxPixelSize);
    std::uint64_t key = Key(codePoint, pixelSize);
    if (auto it = m_glyphs.find(key); it != m_glyphs.end()) return it->second;

    bool missing = !m_font.HasGlyph(codePoint);
    if (missing) {
        // Every missing code point draws the same box: its pixels go in once per size.
        std::uint64_t notdefKey = Key(kNotdefKey, pixelSize);
        auto it = m_glyphs.find(notdefKey);
        if (it == m_glyphs.end()) {
            AtlasGlyph box;
            if (m_font.Rasterize(codePoint, pixelSize, m_scratch)) box = Store(m_scratch);
            box.missing = true;
            it = m_glyphs.emplace(notdefKey, box).first;
        }
        return m_glyphs.emplace(key, it->second).first->second;
    }

    AtlasGlyph glyph;
    if (m_font.Rasterize(codePoint, pixelSize, m_scratch)) glyph = Store(m_scratch);
    return m_glyphs.emplace(key, glyph).first->second;
}

AtlasGlyph GlyphAtlas::Store(const GlyphBitmap& bitmap) {
    AtlasGlyph glyph;
    glyph.width = bitmap.width;
    glyph.height = bitmap.height;
    glyph.bearingX = bitmap.bearingX;
    glyph.bearingY = bitmap.bearingY;
    glyph.advance = bitmap.advance;
    glyph.missing = bitmap.missing;
    if (bitmap.width <= 0 || bitmap.height <= 0) return glyph;

    const int size = m_options.pageSize;
    const int slotW = bitmap.width + m_options.padding, slotH = bitmap.height + m_options.padding;
    if (slotW > size || slotH > size) {
        Log::Warning("glyph of ", bitmap.width, "x", bitmap.height, " px is larger than an atlas page of ", size,
                     " px; it is not drawn");
        glyph.width = glyph.height = 0;
        return glyph;
    }

    // Earlier pages first: small glyphs still fill their gaps.
    std::optional<PackedPosition> spot;
    size_t pageIndex = 0;
    for (; pageIndex < m_pages.size() && !spot; ++pageIndex) spot = m_pages[pageIndex].packer.Insert(slotW, slotH);
    if (spot) {
        --pageIndex;
    } else {
        // Coverage only: drawn as white under that alpha, so linear filtering at glyph
        // edges does not darken the tint; glyphs are added to it and TextPainter reads it.
        auto texture = Texture::CreateCoverage(size, size, TextureFilter::Linear);
        texture->name = "glyphs:" + m_font.FamilyName() + "#" + std::to_string(m_pages.size());
        m_pages.push_back({std::move(texture), SkylinePacker(size, size)});
        pageIndex = m_pages.size() - 1;
        spot = m_pages.back().packer.Insert(slotW, slotH);
        if (!spot) return glyph; // unreachable: the slot fits an empty page
    }

    std::vector<std::uint8_t>& pixels = m_pages[pageIndex].texture->EditCoverage();
    for (int y = 0; y < bitmap.height; ++y) {
        std::uint8_t* row = pixels.data() + static_cast<size_t>(spot->y + y) * size + spot->x;
        const std::uint8_t* src = &bitmap.coverage[static_cast<size_t>(y) * bitmap.width];
        std::copy(src, src + bitmap.width, row);
    }
    glyph.page = static_cast<int>(pageIndex);
    const float inv = 1.0f / static_cast<float>(size);
    glyph.u0 = spot->x * inv;
    glyph.v0 = spot->y * inv;
    glyph.u1 = (spot->x + bitmap.width) * inv;
    glyph.v1 = (spot->y + bitmap.height) * inv;
    return glyph;
}

} // namespace engine
