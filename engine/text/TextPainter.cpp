/*
 * Paints text into an image on the CPU. One overload builds the layout for the rectangle, then
 * walks its glyph quads, copying each glyph's coverage from its atlas page pixel for pixel and
 * blending the colour through it. The other forwards the whole image as the rectangle.
 */
#include "engine/text/TextPainter.h"

#include <algorithm>
#include <cmath>

namespace engine {

TextLayout TextPainter::Draw(Image& image, Font* font, std::string_view text, ImageRect rect, Color color,
                             const TextSettings& settings) {
    // Built before the clip test, so the caller gets the layout even when nothing can be painted.
    TextLayout layout = TextLayout::Build(font, text, static_cast<float>(rect.width), static_cast<float>(rect.height),
                                          settings);
    // Writes stay inside both the rectangle and the image.
    const int clipX0 = std::max(rect.x, 0), clipY0 = std::max(rect.y, 0);
    const int clipX1 = std::min(rect.x + rect.width, image.Width());
    const int clipY1 = std::min(rect.y + rect.height, image.Height());
    if (clipX0 >= clipX1 || clipY0 >= clipY1 || color.a <= 0) return layout;

    for (const GlyphQuad& q : layout.Quads()) {
        const Texture& page = *layout.Pages()[static_cast<size_t>(q.page)];
        const std::uint8_t* coverageBytes = page.Coverage().data();
        // UVs are fractions of the page: u0 = 0.25 on a page 256 wide is texel 64. Rounding keeps
        // a product such as 63.999 from landing one texel early.
        const int srcX = static_cast<int>(std::lround(q.u0 * page.Width()));
        const int srcY = static_cast<int>(std::lround(q.v0 * page.Height()));
        // The quad's own size is used as the texel count, so the glyph is copied one to one
        // without resampling.
        const int w = static_cast<int>(std::lround(q.x1 - q.x0));
        const int h = static_cast<int>(std::lround(q.y1 - q.y0));
        // Layout y is up from the rectangle's bottom; image rows go down from its top.
        const int dstX = rect.x + static_cast<int>(std::lround(q.x0));
        // With rect.y = 10, height 50 and y1 = 45, the glyph's top row is 10 + 50 - 45 = 15.
        const int dstY = rect.y + rect.height - static_cast<int>(std::lround(q.y1));
        for (int y = 0; y < h; ++y) {
            const int iy = dstY + y;
            if (iy < clipY0 || iy >= clipY1) continue;
            // Coverage is one byte per texel, with rows packed at exactly the page width.
            const std::uint8_t* src = coverageBytes + static_cast<size_t>(srcY + y) * page.Width() + srcX;
            for (int x = 0; x < w; ++x) {
                const int ix = dstX + x;
                const std::uint8_t coverage = src[x];
                if (coverage == 0 || ix < clipX0 || ix >= clipX1) continue;
                image.BlendPixel(ix, iy, color.WithAlpha(color.a * (coverage / 255.0f)));
            }
        }
    }
    return layout;
}

TextLayout TextPainter::Draw(Image& image, Font* font, std::string_view text, Color color,
                             const TextSettings& settings) {
    return Draw(image, font, text, ImageRect{0, 0, image.Width(), image.Height()}, color, settings);
}

} // namespace engine
