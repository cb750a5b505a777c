/*
 * Draws Chinese and mixed text into images with TextPainter and judges the result by the pixels
 * that differ from the starting colour. ChangedPixels reduces an image to a box and a count, and
 * the tests compare that box with the target rectangle, the glyph quads of the returned layout, or
 * the image's own margins. The font comes from the fixture, whose SetUp skips the test when it is
 * not installed.
 */
#include <gtest/gtest.h>

#include "engine/text/TextPainter.h"
#include "tests/text/TextTestSupport.h"

using namespace engine;

namespace {

using TextPainting = text_test::WithFont<>;

struct Bounds {
    // The box starts inverted, so the first changed pixel sets all four sides. With no change the
    // maxima stay at -1, and a loop from minimum to maximum runs zero times.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1; // inclusive pixel bounds of changed pixels
    int count = 0;
};

Bounds ChangedPixels(const Image& image, Color background) {
    Bounds b;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            if (image.GetPixel(x, y) == background) continue;
            b.x0 = std::min(b.x0, x);
            b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x);
            b.y1 = std::max(b.y1, y);
            ++b.count;
        }
    return b;
}

TEST_F(TextPainting, PaintsTheTextInsideItsRectangleOnly) {
    const Color background = Color::Hex(0x204060);
    struct Case {
        const char* name;
        TextAnchor anchor;
        HorizontalOverflow wrap;
    };
    const Case cases[] = {
        {"centred caption", TextAnchor::MiddleCenter, HorizontalOverflow::Wrap},
        {"lower right", TextAnchor::LowerRight, HorizontalOverflow::Wrap},
        {"overflowing text is cut at the rectangle", TextAnchor::UpperLeft, HorizontalOverflow::Overflow},
    };
    const ImageRect rect{30, 20, 150, 60};
    for (const Case& c : cases) {
        Image image(240, 120, background);
        TextSettings s;
        s.fontSize = 24;
        s.anchor = c.anchor;
        s.horizontalOverflow = c.wrap;
        TextLayout layout = TextPainter::Draw(image, font.get(), "巡航时速: 72公里/小时", rect, Color::Red(), s);
        ASSERT_FALSE(layout.Empty()) << c.name;

        Bounds b = ChangedPixels(image, background);
        ASSERT_GT(b.count, 100) << c.name;
        EXPECT_GE(b.x0, rect.x) << c.name;
        EXPECT_GE(b.y0, rect.y) << c.name;
        // The bounds are inclusive, so the last allowed column is 30 + 150 - 1 = 179 and the last
        // row is 79.
        EXPECT_LT(b.x1, rect.x + rect.width) << c.name;
        EXPECT_LT(b.y1, rect.y + rect.height) << c.name;
        // And inside the glyphs' own boxes, mapped to image rows (y down).
        float qx0 = 1e9f, qx1 = -1e9f, qy0 = 1e9f, qy1 = -1e9f;
        for (const GlyphQuad& q : layout.Quads()) {
            qx0 = std::min(qx0, q.x0);
            qx1 = std::max(qx1, q.x1);
            qy0 = std::min(qy0, q.y0);
            qy1 = std::max(qy1, q.y1);
        }
        EXPECT_GE(b.x0, rect.x + qx0) << c.name;
        EXPECT_LT(b.x1, rect.x + qx1) << c.name;
        // Quads measure y upward from the rectangle's bottom, so the higher edge gives the smaller
        // row: a quad from 15 to 45 covers rows 80 - 45 = 35 to 64.
        EXPECT_GE(b.y0, rect.y + rect.height - qy1) << c.name;
        EXPECT_LT(b.y1, rect.y + rect.height - qy0) << c.name;

        // Full coverage gives the text colour; the tint never leaks into green.
        Color strongest = background;
        // Partly covered edge pixels still mix in background green, so the colour check needs the
        // pixel with the most red.
        for (int y = b.y0; y <= b.y1; ++y)
            for (int x = b.x0; x <= b.x1; ++x)
                if (image.GetPixel(x, y).r > strongest.r) strongest = image.GetPixel(x, y);
        EXPECT_EQ(strongest.r, 1.0f) << c.name;
        EXPECT_EQ(strongest.g, 0.0f) << c.name;
    }
}

TEST_F(TextPainting, BlendsOverTransparentPixelsForIconsWithCaptions) {
    Image icon(64, 64, Color::Clear());
    TextSettings s;
    s.fontSize = 40;
    s.anchor = TextAnchor::MiddleCenter;
    TextPainter::Draw(icon, font.get(), "钻", Color::White(), s);
    Bounds b = ChangedPixels(icon, Color::Clear());
    ASSERT_GT(b.count, 100);
    // Centred glyph: margins on both sides within a few pixels of each other.
    EXPECT_NEAR(b.x0, 63 - b.x1, 4);
    // Row 63 is the last one, so 63 - b.y1 counts the untouched rows below the glyph, as b.y0 does
    // above it.
    EXPECT_NEAR(b.y0, 63 - b.y1, 6);
    float maxAlpha = 0;
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x) maxAlpha = std::max(maxAlpha, icon.GetPixel(x, y).a);
    EXPECT_EQ(maxAlpha, 1.0f);
}

} // namespace
