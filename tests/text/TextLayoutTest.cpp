/*
 * Checks how TextLayout::Build turns a UTF-8 string, a rectangle and TextSettings into lines and
 * glyph quads, and how AppendTo puts those quads into a draw list. Expected positions are mostly
 * worked out from the same font's advances, metrics and atlas glyphs instead of being written as
 * pixel numbers. Layout coordinates start at the rectangle's lower left corner with y up, so a
 * later line has a smaller baseline. Glyph pixels live in the font's own atlas, which successive
 * layouts of that font share. The kerning test loads a face of its own instead of taking the
 * fixture's font.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"
#include "tests/text/TextTestSupport.h"

using namespace engine;
using text_test::AdvanceSum;
using text_test::LineTexts;

namespace {

// An ideograph is one em wide, so at this size each takes about 32 px; the rectangles in the tests
// below are easiest to read with that in mind.
constexpr int kSize = 32;

// Fields not set here keep their TextSettings defaults, and some tests lean on them: the last
// check of the truncation test needs lines that do not fit to be dropped by default.
TextSettings Sized(int size, HorizontalOverflow wrap = HorizontalOverflow::Wrap) {
    TextSettings s;
    s.fontSize = size;
    s.horizontalOverflow = wrap;
    return s;
}

using TextLines = text_test::WithFont<>;

TEST_F(TextLines, MixedChineseAndAsciiShareABaselineAndAddUpToThePreferredWidth) {
    for (const char* text : {"巡航时速: 72公里/小时", "钻石数量不足!", "Level 12 金币 +350", "中"}) {
        TextLayout layout = TextLayout::Build(font.get(), text, 2000, 200, Sized(kSize));
        ASSERT_EQ(layout.LineCount(), 1) << text;
        EXPECT_FLOAT_EQ(layout.PreferredWidth(), AdvanceSum(*font, text, kSize)) << text;
        FontMetrics m = font->Metrics(kSize);
        // The descender is negative, so subtracting it adds the part below the baseline. A single
        // line counts no line gap.
        EXPECT_FLOAT_EQ(layout.PreferredHeight(), m.ascender - m.descender) << text;

        const LayoutLine& line = layout.Lines()[0];
        std::u32string cps = Utf8::Decode(text);
        float pen = 0;
        size_t next = 0;
        for (const GlyphQuad& q : layout.Quads()) {
            // Blanks have no quad, so the quad indices can jump and the pen must also add the
            // advances skipped over. In "Level 12" the quad after index 4 is index 6, and the loop
            // adds the advances of the last "l" and of the space. The index counts code points,
            // not bytes, hence the decoded text.
            for (; next < q.index; ++next) pen += font->Advance(cps[next], kSize);
            AtlasGlyph g = font->Atlas().Get(cps[q.index], kSize);
            // Every glyph hangs from the same baseline at its own pen position.
            EXPECT_EQ(q.y1 - g.bearingY, line.baseline) << text << " #" << q.index;
            // The pen holds plain advances only, so a kerned pair in one of these texts would
            // break this exact comparison.
            EXPECT_EQ(q.x0 - g.bearingX, line.x + pen) << text << " #" << q.index;
            EXPECT_EQ(q.x1 - q.x0, g.width);
            EXPECT_EQ(q.y1 - q.y0, g.height);
        }
        // Ink boxes follow in reading order without overlapping.
        for (size_t i = 1; i < layout.Quads().size(); ++i)
            EXPECT_LE(layout.Quads()[i - 1].x1, layout.Quads()[i].x0) << text << " #" << i;
    }
}

TEST_F(TextLines, AnchorsPlaceTheBlockInTheRectangle) {
    const float width = 400, height = 300;
    const std::string text = "钻石\n数量不足";
    struct Case {
        TextAnchor anchor;
        int column, row; // 0 left/upper, 1 centre/middle, 2 right/lower
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},   {TextAnchor::UpperCenter, 1, 0}, {TextAnchor::UpperRight, 2, 0},
        {TextAnchor::MiddleLeft, 0, 1},  {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::MiddleRight, 2, 1},
        {TextAnchor::LowerLeft, 0, 2},   {TextAnchor::LowerCenter, 1, 2}, {TextAnchor::LowerRight, 2, 2},
    };
    FontMetrics m = font->Metrics(kSize);
    for (const Case& c : cases) {
        TextSettings s = Sized(kSize);
        s.anchor = c.anchor;
        TextLayout layout = TextLayout::Build(font.get(), text, width, height, s);
        ASSERT_EQ(layout.LineCount(), 2);
        float block = layout.PreferredHeight();
        // Height of the block's upper edge above the rectangle's bottom. An upper block touches
        // 300, a lower one stands on 0 and so ends at its own height, and a middle one splits the
        // free space evenly.
        float top = c.row == 0 ? height : c.row == 1 ? (height + block) / 2 : block;
        for (const LayoutLine& line : layout.Lines()) {
            // Each line is aligned by its own width, not by the block's. Centred in 400 px, the
            // two ideographs of the first line (about 64 px) start near 168 and the four of the
            // second (about 128 px) near 136.
            float slack = width - line.width;
            float x = c.column == 0 ? 0 : c.column == 1 ? slack / 2 : slack;
            EXPECT_NEAR(line.x, x, 0.5f) << static_cast<int>(c.anchor);
        }
        EXPECT_NEAR(layout.Lines()[0].baseline, top - m.ascender, 0.5f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(layout.Lines()[1].baseline, top - m.ascender - m.lineHeight, 0.5f) << static_cast<int>(c.anchor);
        for (const GlyphQuad& q : layout.Quads()) {
            EXPECT_GE(q.x0, 0);
            EXPECT_LE(q.x1, width);
            EXPECT_GE(q.y0, 0);
            EXPECT_LE(q.y1, height);
        }
    }
}

// Giving the limit as a sample text keeps the cases free of pixel widths. An empty string in the
// expected lines stands for a blank line, which still counts as a line.
struct WrapCase {
    const char* name;
    std::string text;
    std::string widthOf; // the line width limit is this text's width
    std::vector<std::string> lines;
};

TEST_F(TextLines, WrapsChineseAnywhereLatinAtSpacesAndKeepsClosingMarksOffLineStarts) {
    // Two cases traced: with room for two ideographs, "你好" would leave the comma to open the next
    // line, so the break moves before "好" and the lines are "你" and "好，". With the width of "Hi
    // there", the added comma no longer fits, and since a Latin word stays whole if it can,
    // "there," moves down complete. The space at a break belongs to neither line.
    const WrapCase cases[] = {
        {"long chinese sentence", "今天的比赛非常精彩每一位车手都发挥出了最好的水平",
         "一二三四五六七八九十",
         {"今天的比赛非常精彩每", "一位车手都发挥出了最", "好的水平"}},
        {"closing mark pulls the previous character down", "钻石数量不足！", "一二三四五六",
         {"钻石数量不", "足！"}},
        {"every closing mark", "你好，世界。", "一二", {"你", "好，", "世", "界。"}},
        {"latin words at spaces", "Ride fast and win", "Ride fast a", {"Ride fast", "and win"}},
        {"ascii comma", "Hi there,", "Hi there", {"Hi", "there,"}},
        {"word longer than the line", "MMMMMMMMMM", "MMMM", {"MMMM", "MMMM", "MM"}},
        {"chinese then latin", "速度Speed", "速度Sp", {"速度", "Speed"}},
        {"explicit breaks", "第一行\n\n第三行", "一二三四五六七八九十", {"第一行", "", "第三行"}},
        {"text fits", "金币 +350", "金币 +350", {"金币 +350"}},
        {"trailing newline", "完\n", "一二", {"完", ""}},
    };
    for (const WrapCase& c : cases) {
        float width = AdvanceSum(*font, c.widthOf, kSize);
        TextLayout layout = TextLayout::Build(font.get(), c.text, width, 1000, Sized(kSize));
        EXPECT_EQ(LineTexts(layout, c.text), c.lines) << c.name;
        // The small margin absorbs float rounding in the summed advances.
        for (const LayoutLine& line : layout.Lines()) EXPECT_LE(line.width, width + 0.01f) << c.name;
        for (const GlyphQuad& q : layout.Quads()) EXPECT_LE(q.x0, width) << c.name;
    }
}

TEST_F(TextLines, OverflowBreaksOnlyAtNewlines) {
    const std::string text = "今天的比赛非常精彩 Ride fast\n第二行";
    TextLayout layout = TextLayout::Build(font.get(), text, 50, 1000, Sized(kSize, HorizontalOverflow::Overflow));
    EXPECT_EQ(LineTexts(layout, text), (std::vector<std::string>{"今天的比赛非常精彩 Ride fast", "第二行"}));
    EXPECT_FLOAT_EQ(layout.PreferredWidth(), AdvanceSum(*font, "今天的比赛非常精彩 Ride fast", kSize));
    // The last quad belongs to the second line, whose three ideographs end near 96 px.
    EXPECT_GT(layout.Quads().back().x1, 50); // drawn past the rectangle
}

TEST_F(TextLines, LineSpacingMultipliesTheBaselineDistance) {
    FontMetrics m = font->Metrics(kSize);
    for (float spacing : {0.5f, 1.0f, 1.5f, 2.0f}) {
        TextSettings s = Sized(kSize);
        s.lineSpacing = spacing;
        TextLayout layout = TextLayout::Build(font.get(), "一\n二\n三", 200, 1000, s);
        ASSERT_EQ(layout.LineCount(), 3);
        for (int j = 1; j < 3; ++j)
            EXPECT_NEAR(layout.Lines()[j - 1].baseline - layout.Lines()[j].baseline, m.lineHeight * spacing, 1)
                << spacing;
        // Spacing scales only the steps between baselines, so three lines have two scaled steps,
        // while the first ascent and last descent stay as they are.
        EXPECT_FLOAT_EQ(layout.PreferredHeight(), m.ascender - m.descender + 2 * m.lineHeight * spacing);
    }
}

TEST_F(TextLines, TruncateDropsLinesThatDoNotFitAndOverflowKeepsThem) {
    const std::string text = "一\n二\n三\n四\n五";
    FontMetrics m = font->Metrics(kSize);
    // Two lines need one step plus one full glyph height. The 5 px added in the call below are far
    // less than a third line would take.
    const float twoLines = m.ascender - m.descender + m.lineHeight;
    struct Case {
        VerticalOverflow overflow;
        int visible;
    };
    for (Case c : {Case{VerticalOverflow::Truncate, 2}, Case{VerticalOverflow::Overflow, 5}}) {
        TextSettings s = Sized(kSize);
        s.verticalOverflow = c.overflow;
        TextLayout layout = TextLayout::Build(font.get(), text, 200, twoLines + 5, s);
        EXPECT_EQ(layout.LineCount(), 5);
        EXPECT_EQ(layout.VisibleLineCount(), c.visible);
        // Each line is a single ideograph, so the number of quads equals the number of visible
        // lines.
        EXPECT_EQ(layout.Quads().size(), static_cast<size_t>(c.visible));
        // The preferred height covers all five lines even when three are dropped, so a caller can
        // still learn how much room the text wants.
        EXPECT_FLOAT_EQ(layout.PreferredHeight(), m.ascender - m.descender + 4 * m.lineHeight);
        for (const GlyphQuad& q : layout.Quads()) EXPECT_LT(q.line, c.visible);
        bool below = false;
        for (const GlyphQuad& q : layout.Quads()) below = below || q.y0 < 0;
        EXPECT_EQ(below, c.overflow == VerticalOverflow::Overflow);
    }
    // A rectangle lower than one line shows nothing when truncating.
    TextLayout none = TextLayout::Build(font.get(), text, 200, 10, Sized(kSize));
    EXPECT_EQ(none.VisibleLineCount(), 0);
    EXPECT_TRUE(none.Empty());
}

TEST_F(TextLines, BestFitPicksTheLargestSizeThatFits) {
    struct Case {
        const char* name;
        std::string text;
        float width, height;
        HorizontalOverflow wrap;
        int expected; // 0: somewhere strictly between the bounds
    };
    const Case cases[] = {
        {"short text in a big box", "金币", 600, 400, HorizontalOverflow::Wrap, 60},
        {"long text shrinks to wrap inside", "今天的比赛非常精彩每一位车手都发挥出了最好的水平", 300, 120,
         HorizontalOverflow::Wrap, 0},
        {"one line shrinks to the width", "巡航时速: 72公里/小时", 200, 400, HorizontalOverflow::Overflow, 0},
        {"nothing fits: the minimum", "今天的比赛非常精彩每一位车手都发挥出了最好的水平", 40, 10,
         HorizontalOverflow::Wrap, 10},
    };
    for (const Case& c : cases) {
        // Size 99 lies outside the 10 to 60 range, so each expected result shows that best fit
        // ignores fontSize.
        TextSettings s = Sized(99, c.wrap);
        s.bestFit = true;
        s.bestFitMinSize = 10;
        s.bestFitMaxSize = 60;
        TextLayout layout = TextLayout::Build(font.get(), c.text, c.width, c.height, s);
        if (c.expected) {
            EXPECT_EQ(layout.FontSize(), c.expected) << c.name;
            continue;
        }
        EXPECT_GT(layout.FontSize(), 10) << c.name;
        EXPECT_LT(layout.FontSize(), 60) << c.name;
        EXPECT_LE(layout.PreferredHeight(), c.height) << c.name;
        EXPECT_LE(layout.PreferredWidth(), c.width) << c.name;
        EXPECT_EQ(layout.VisibleLineCount(), layout.LineCount()) << c.name;
        // One pixel more and it would not fit.
        TextLayout bigger =
            TextLayout::Build(font.get(), c.text, c.width, c.height, Sized(layout.FontSize() + 1, c.wrap));
        // Either limit may be the one that stops growth: wrapped lines stay within the width and
        // run out of height, while the single overflowing line has height to spare and runs out of
        // width.
        EXPECT_TRUE(bigger.PreferredHeight() > c.height || bigger.PreferredWidth() > c.width) << c.name;
    }
}

TEST_F(TextLines, RedrawingKnownTextLeavesTheAtlasAlone) {
    const std::string text = "钻石数量不足! 巡航时速: 72公里/小时";
    TextLayout first = TextLayout::Build(font.get(), text, 300, 300, Sized(28));
    ASSERT_FALSE(first.Empty());
    std::vector<std::uint64_t> versions;
    // Versions are taken after the first build, because rasterising new glyphs moves them.
    // Unchanged numbers after the second build mean that no pixels were written again.
    for (const auto& page : first.Pages()) versions.push_back(page->Version());

    TextLayout second = TextLayout::Build(font.get(), text, 300, 300, Sized(28));
    ASSERT_EQ(second.Pages().size(), versions.size());
    for (size_t i = 0; i < versions.size(); ++i) EXPECT_EQ(second.Pages()[i]->Version(), versions[i]);
    ASSERT_EQ(second.Quads().size(), first.Quads().size());
    for (size_t i = 0; i < first.Quads().size(); ++i) EXPECT_EQ(second.Quads()[i].u0, first.Quads()[i].u0);
}

TEST_F(TextLines, AppendsTintedOffsetQuadsAndHonoursTheClip) {
    TextLayout layout = TextLayout::Build(font.get(), "钻石数量不足", 400, 60, Sized(kSize));
    ASSERT_EQ(layout.Quads().size(), 6u);
    const Color tint = Color::Hex(0xFFCC00);

    UiDrawList all;
    layout.AppendTo(all, tint, {100, 50});
    // Six glyphs with four vertices each.
    ASSERT_EQ(all.Vertices().size(), 24u);
    EXPECT_FALSE(all.Commands()[0].clipped);
    EXPECT_EQ(all.Commands()[0].texture, layout.Pages()[0]);
    const GlyphQuad& q = layout.Quads()[0];
    EXPECT_EQ(all.Vertices()[0].x, q.x0 + 100);
    EXPECT_EQ(all.Vertices()[0].y, q.y0 + 50);
    EXPECT_EQ(all.Vertices()[0].u, q.u0);
    EXPECT_EQ(all.Vertices()[0].v, q.v1); // bottom-left corner samples the glyph's bottom row
    for (const UiVertex& v : all.Vertices()) EXPECT_EQ(v.rgba, tint.ToRgba8());

    // A clip over the first two glyphs keeps them (scissored) and skips the rest.
    const int clipRight = static_cast<int>(layout.Quads()[1].x1) + 100 + 1;
    UiDrawList clipped;
    layout.AppendTo(clipped, tint, {100, 50}, ScissorRect{100, 50, clipRight - 100, 60});
    EXPECT_EQ(clipped.Vertices().size(), 8u);
    ASSERT_EQ(clipped.Commands().size(), 1u);
    EXPECT_TRUE(clipped.Commands()[0].clipped);
    EXPECT_EQ(clipped.Commands()[0].clip, (ScissorRect{100, 50, clipRight - 100, 60}));
    clipped.AddQuad(0, 0, 1, 1, 0, 0, 1, 1, tint, nullptr);
    EXPECT_FALSE(clipped.Commands().back().clipped); // the clip was popped
}

TEST(TextKerning, LatinPairsUseTheFaceKerningTable) {
    const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "DejaVu Sans (a face with a kerning table) is not installed";
    auto font = Font::Load(path, 0);
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(font->HasKerning());
    float kern = font->Kerning(U'A', U'V', kSize);
    EXPECT_LT(kern, 0);
    TextLayout layout = TextLayout::Build(font.get(), "AV", 500, 100, Sized(kSize));
    EXPECT_FLOAT_EQ(layout.PreferredWidth(), font->Advance(U'A', kSize) + font->Advance(U'V', kSize) + kern);
    ASSERT_EQ(layout.Quads().size(), 2u);
    AtlasGlyph v = font->Atlas().Get(U'V', kSize);
    // Kerning shifts the second glyph's pen, not just the total width. With advances of 22 each
    // and a kern of -2, "V" would start at 20 and the line would be 42 wide. The line itself
    // starts at x 0 here, so no line offset is added.
    EXPECT_EQ(layout.Quads()[1].x0 - v.bearingX, font->Advance(U'A', kSize) + kern);
}

} // namespace
