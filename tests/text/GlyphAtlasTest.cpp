#include <gtest/gtest.h>

#include <random>

#include "engine/core/Log.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/SkylinePacker.h"
#include "tests/text/TextTestSupport.h"

using namespace engine;

namespace {

struct PixelBox {
    int page, x0, y0, x1, y1; // [x0, x1) x [y0, y1) in page pixels
};

PixelBox BoxOf(const AtlasGlyph& g, int pageSize) {
    auto px = [&](float uv) { return static_cast<int>(std::lround(uv * pageSize)); };
    return {g.page, px(g.u0), px(g.v0), px(g.u1), px(g.v1)};
}

// Boxes on one page must keep `gap` empty pixels between them.
bool TooClose(const PixelBox& a, const PixelBox& b, int gap) {
    return a.page == b.page && a.x0 < b.x1 + gap && b.x0 < a.x1 + gap && a.y0 < b.y1 + gap && b.y0 < a.y1 + gap;
}

TEST(GlyphPacking, RectanglesStayInsideThePageWithoutOverlapUntilItIsFull) {
    SkylinePacker packer(128, 128);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> side(3, 20);
    std::vector<PixelBox> placed;
    long area = 0;
    while (true) {
        int w = side(random), h = side(random);
        std::optional<PackedPosition> p = packer.Insert(w, h);
        if (!p) break;
        PixelBox box{0, p->x, p->y, p->x + w, p->y + h};
        ASSERT_GE(box.x0, 0);
        ASSERT_GE(box.y0, 0);
        ASSERT_LE(box.x1, 128);
        ASSERT_LE(box.y1, 128);
        for (const PixelBox& other : placed) ASSERT_FALSE(TooClose(box, other, 0)) << placed.size();
        placed.push_back(box);
        area += static_cast<long>(w) * h;
    }
    // Skyline packing of mixed sizes wastes well under half of the page.
    EXPECT_GT(area, 128 * 128 * 6 / 10);
    EXPECT_FALSE(packer.Insert(129, 1));
    EXPECT_FALSE(packer.Insert(0, 5));
}

using GlyphCache = text_test::WithFont<>;

TEST_F(GlyphCache, RasterisesOnFirstUseAndThenReusesTheGlyph) {
    GlyphAtlas atlas(*font);
    EXPECT_EQ(atlas.PageCount(), 0); // no page until a glyph needs one
    EXPECT_FALSE(atlas.Contains(U'钻', 32));

    AtlasGlyph first = atlas.Get(U'钻', 32);
    ASSERT_EQ(atlas.PageCount(), 1);
    const auto& page = atlas.Page(0);
    EXPECT_EQ(page->Width(), 1024);
    EXPECT_EQ(page->Height(), 1024);
    EXPECT_EQ(first.page, 0);
    EXPECT_FALSE(first.missing);
    EXPECT_GT(first.width, 20);
    EXPECT_EQ(first.u1 - first.u0, first.width / 1024.0f);
    EXPECT_EQ(first.v1 - first.v0, first.height / 1024.0f);
    std::uint64_t version = page->Version();

    AtlasGlyph again = atlas.Get(U'钻', 32);
    EXPECT_EQ(again.u0, first.u0);
    EXPECT_EQ(again.v0, first.v0);
    EXPECT_EQ(page->Version(), version);
    EXPECT_EQ(atlas.GlyphCount(), 1u);

    // A blank has an advance but no pixels, so the page is untouched.
    AtlasGlyph space = atlas.Get(U' ', 32);
    EXPECT_EQ(space.page, -1);
    EXPECT_GT(space.advance, 0);
    EXPECT_EQ(page->Version(), version);

    // Another size is another glyph; its pixels move the version.
    AtlasGlyph small = atlas.Get(U'钻', 16);
    EXPECT_LT(small.width, first.width);
    EXPECT_GT(page->Version(), version);

    // The page is coverage only, one byte a pixel (drawn as white under it, so a
    // tint gives the glyph its colour); the glyph's box holds its strokes.
    ASSERT_TRUE(page->IsCoverage());
    ASSERT_EQ(page->Coverage().size(), 1024u * 1024u);
    PixelBox box = BoxOf(first, 1024);
    int maxAlpha = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            maxAlpha = std::max(maxAlpha, static_cast<int>(page->Coverage()[static_cast<size_t>(y) * 1024 + x]));
    EXPECT_GT(maxAlpha, 200);
}

TEST_F(GlyphCache, MissingGlyphsShareOneCachedNotdefBox) {
    GlyphAtlas atlas(*font);
    ASSERT_FALSE(font->HasGlyph(U'\u0E01')); // Thai is not in the SC face
    ASSERT_FALSE(font->HasGlyph(U'\U0010FFFD'));

    AtlasGlyph thai = atlas.Get(U'\u0E01', 32);
    EXPECT_TRUE(thai.missing);
    ASSERT_EQ(thai.page, 0);
    EXPECT_GT(thai.width, 0); // the box is drawn
    std::uint64_t version = atlas.Page(0)->Version();

    AtlasGlyph privateUse = atlas.Get(U'\U0010FFFD', 32);
    EXPECT_TRUE(privateUse.missing);
    EXPECT_EQ(privateUse.u0, thai.u0);
    EXPECT_EQ(privateUse.v0, thai.v0);
    EXPECT_EQ(atlas.Page(0)->Version(), version);
    EXPECT_TRUE(atlas.Contains(U'\u0E01', 32));
    EXPECT_TRUE(atlas.Contains(U'\U0010FFFD', 32));
    EXPECT_FALSE(atlas.Get(U'中', 32).missing);
}

TEST_F(GlyphCache, AddsPagesWhenFullAndKeepsEarlierGlyphsWhereTheyWere) {
    const int pageSize = 64;
    GlyphAtlas atlas(*font, {.pageSize = pageSize, .padding = 1});
    std::vector<std::pair<char32_t, AtlasGlyph>> glyphs;
    for (char32_t c = 0x4E00; atlas.PageCount() < 3 && c < 0x4E00 + 200; ++c) glyphs.push_back({c, atlas.Get(c, 20)});
    ASSERT_EQ(atlas.PageCount(), 3);

    std::vector<PixelBox> boxes;
    for (const auto& [c, g] : glyphs) {
        ASSERT_GE(g.page, 0);
        PixelBox box = BoxOf(g, pageSize);
        EXPECT_GE(box.x0, 0);
        EXPECT_GE(box.y0, 0);
        EXPECT_LE(box.x1, pageSize);
        EXPECT_LE(box.y1, pageSize);
        for (const PixelBox& other : boxes)
            ASSERT_FALSE(TooClose(box, other, 1)) << "glyph U+" << std::hex << static_cast<unsigned>(c);
        boxes.push_back(box);
        // Cached glyphs keep their page and place after pages were added.
        AtlasGlyph again = atlas.Get(c, 20);
        EXPECT_EQ(again.page, g.page);
        EXPECT_EQ(again.u0, g.u0);
        EXPECT_EQ(again.v0, g.v0);
    }
    EXPECT_EQ(atlas.GlyphCount(), glyphs.size());
}

TEST_F(GlyphCache, AGlyphLargerThanAPageIsSkippedWithAWarning) {
    GlyphAtlas atlas(*font, {.pageSize = 32});
    LogCapture log;
    AtlasGlyph big = atlas.Get(U'钻', 64);
    EXPECT_EQ(big.page, -1);
    EXPECT_GT(big.advance, 60); // still takes its place in a line
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "larger than an atlas page"));
    EXPECT_EQ(atlas.Get(U'钻', 16).page, 0); // smaller sizes still fit
}

} // namespace
