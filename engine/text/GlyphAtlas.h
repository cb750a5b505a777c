// Glyphs of one font at any pixel size, rasterised on first use into RGBA pages
// (white, alpha = coverage, so the UI tints them). Pages are engine textures; a
// page's version moves only when glyph pixels are written into it.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "engine/text/SkylinePacker.h"

namespace engine {

struct GlyphAtlasOptions {
    int pageSize = 1024; // square pages, in pixels
    int padding = 1;     // empty pixels between glyphs, against filtering bleed
};

struct AtlasGlyph {
    int page = -1;                        // -1: nothing to draw (a blank, or too big for a page)
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // uv (0,0) = page top-left
    int width = 0, height = 0;            // bitmap size in pixels
    int bearingX = 0, bearingY = 0;       // pen to bitmap left; baseline up to bitmap top
    float advance = 0;
    bool missing = false; // drawn with the face's notdef box
};

class GlyphAtlas {
public:
    // The font owns its shared atlas (Font::Atlas); an atlas made elsewhere must
    // not outlive its font.
    explicit GlyphAtlas(Font& font, GlyphAtlasOptions options = {});

    // Cached after the first call, including glyphs the face lacks.
    AtlasGlyph Get(char32_t codePoint, int pixelSize);
    bool Contains(char32_t codePoint, int pixelSize) const;

    int PageCount() const { return static_cast<int>(m_pages.size()); }
    const std::shared_ptr<Texture>& Page(int index) const { return m_pages[static_cast<size_t>(index)].texture; }
    size_t GlyphCount() const { return m_glyphs.size(); }
    const GlyphAtlasOptions& Options() const { return m_options; }

private:
    struct AtlasPage {
        std::shared_ptr<Texture> texture;
        SkylinePacker packer;
    };
    AtlasGlyph Store(const GlyphBitmap& bitmap);

    Font& m_font;
    GlyphAtlasOptions m_options;
    std::vector<AtlasPage> m_pages;
    std::unordered_map<std::uint64_t, AtlasGlyph> m_glyphs;
    GlyphBitmap m_scratch;
};

} // namespace engine
