// A font face loaded with FreeType, shared per (file, face index): metrics and
// advances per pixel size, coverage bitmaps of glyphs, and the glyph atlas the
// UI draws from (GlyphAtlas.h). Use a font from one thread: FreeType faces are not thread-safe.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GlyphAtlas;

// Per pixel size, in pixels; y up from the baseline, so the descender is negative.
struct FontMetrics {
    float ascender = 0;
    float descender = 0;
    float lineHeight = 0; // baseline to baseline
};

// One rendered glyph: 8-bit coverage, row 0 = top.
struct GlyphBitmap {
    int width = 0, height = 0;
    int bearingX = 0; // pen position to the bitmap's left edge
    int bearingY = 0; // baseline up to the bitmap's top edge
    float advance = 0;
    bool missing = false; // not in the face: the bitmap is its notdef box
    std::vector<std::uint8_t> coverage;
};

class Font {
public:
    static constexpr int kMaxPixelSize = 512;

    // The face named by settings engine.fontPath / engine.fontFaceIndex.
    static std::shared_ptr<Font> Default();
    // Null when the file is missing or holds no such face; the failure is logged
    // once per (path, face) and remembered, so callers polling for a font stay quiet.
    static std::shared_ptr<Font> Load(const std::string& path, int faceIndex);
    // Forgets shared fonts and remembered failures; fonts still held stay usable.
    static void ClearCache();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Path() const;
    int FaceIndex() const;
    const std::string& FamilyName() const;
    bool HasGlyph(char32_t codePoint) const;
    // True when the face has a kerning table FreeType can read.
    bool HasKerning() const;

    // Sizes are clamped to 1..kMaxPixelSize (nominal em height in pixels).
    FontMetrics Metrics(int pixelSize);
    // Hinted pen advance, cached; the same value the rendered glyph has.
    float Advance(char32_t codePoint, int pixelSize);
    // Pixels to add between the pair (usually negative); 0 without a kerning table.
    float Kerning(char32_t left, char32_t right, int pixelSize);
    // Renders into `out` (reusing its buffer); false only when FreeType fails.
    [[nodiscard]] bool Rasterize(char32_t codePoint, int pixelSize, GlyphBitmap& out);

    // The font's shared atlas, made on first use.
    GlyphAtlas& Atlas();

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    bool UseSize(int pixelSize);

    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
