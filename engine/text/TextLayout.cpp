/*
 * Lays text out in two passes. The first turns code points into advances, kerning and line breaks;
 * the second walks the visible lines with a pen and asks the atlas for glyphs. Both use the same
 * advances and kerning, so the drawn text matches the widths that chose the breaks and the
 * alignment. The size must be settled before measuring, and the visible line count before
 * anchoring. Drawing needs only the stored quads and page textures, not the font.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/GlyphAtlas.h"
#include "engine/text/LineBreaker.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {

// Absorbs float rounding, so a block that fits exactly is neither shrunk nor truncated.
constexpr float kSlack = 0.01f;
constexpr int kTabSpaces = 4;

bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F; }

// Line breaks and sizes at one pixel size, from cached advances only: best fit
// tries several sizes without rasterising any of them.
struct Measure {
    std::vector<BrokenLine> lines;
    std::vector<float> advances, kerning;
    FontMetrics metrics;
    float lineAdvance = 0;
    float widest = 0;

    float BlockHeight(size_t lineCount) const {
        if (lineCount == 0) return 0;
        // With ascender 12, descender -4 and a line advance of 20, three lines take 16 + 2 * 20 =
        // 56. Line spacing therefore never affects a single line.
        return metrics.ascender - metrics.descender + static_cast<float>(lineCount - 1) * lineAdvance;
    }
};

Measure MeasureAt(Font& font, std::u32string_view text, int size, const TextSettings& settings, float width) {
    Measure m;
    m.metrics = font.Metrics(size);
    m.lineAdvance = m.metrics.lineHeight * std::max(0.0f, settings.lineSpacing);
    m.advances.resize(text.size());
    m.kerning.assign(text.size(), 0);
    const bool kern = font.HasKerning();
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A tab is a fixed four spaces wide, not a jump to a tab stop. Other control characters
        // keep the zero from resize, so they take no room.
        if (c == U'\t') m.advances[i] = kTabSpaces * font.Advance(U' ', size);
        else if (!IsControl(c)) m.advances[i] = font.Advance(c, size);
        if (kern && i > 0 && LineBreaker::IsLatin(text[i - 1]) && LineBreaker::IsLatin(c))
            m.kerning[i] = font.Kerning(text[i - 1], c, size);
    }
    bool wrap = settings.horizontalOverflow == HorizontalOverflow::Wrap;
    m.lines = LineBreaker::Break(text, m.advances, m.kerning, width, wrap);
    for (const BrokenLine& line : m.lines) m.widest = std::max(m.widest, line.width);
    return m;
}

int BestFitSize(Font& font, std::u32string_view text, const TextSettings& settings, float width, float height) {
    // Swapped limits are put in order, and both ends are clamped to sizes the font accepts.
    int lo = std::clamp(std::min(settings.bestFitMinSize, settings.bestFitMaxSize), 1, Font::kMaxPixelSize);
    int hi = std::clamp(std::max(settings.bestFitMinSize, settings.bestFitMaxSize), 1, Font::kMaxPixelSize);
    auto fits = [&](int size) {
        Measure m = MeasureAt(font, text, size, settings, width);
        return m.BlockHeight(m.lines.size()) <= height + kSlack && m.widest <= width + kSlack;
    };
    // Fitting shrinks with size in practice; search for the largest size that fits.
    int best = lo;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        if (fits(mid)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

} // namespace

TextLayout TextLayout::Build(Font* font, std::string_view text, float width, float height,
                             const TextSettings& settings) {
    TextLayout layout;
    if (!font || text.empty()) return layout;
    std::u32string codePoints = Utf8::Decode(text);

    int size = settings.bestFit ? BestFitSize(*font, codePoints, settings, width, height) : settings.fontSize;
    if (size < 1) return layout;
    size = std::min(size, Font::kMaxPixelSize);
    layout.m_fontSize = size;

    Measure m = MeasureAt(*font, codePoints, size, settings, width);
    const size_t lineCount = m.lines.size();
    size_t visible = lineCount;
    // Can drop to 0 when even one line is too tall; the layout then has lines but no quads.
    if (settings.verticalOverflow == VerticalOverflow::Truncate)
        while (visible > 0 && m.BlockHeight(visible) > height + kSlack) --visible;
    layout.m_visibleLines = static_cast<int>(visible);
    layout.m_preferredWidth = m.widest;
    layout.m_preferredHeight = m.BlockHeight(lineCount);

    // Relies on the anchor values running row by row, upper to lower, and left to right within a
    // row: 5 gives row 1, column 2.
    const int row = static_cast<int>(settings.anchor) / 3; // 0 upper, 1 middle, 2 lower
    const int column = static_cast<int>(settings.anchor) % 3; // 0 left, 1 centre, 2 right
    const float blockHeight = m.BlockHeight(visible);
    // Top edge of the visible block, y up: for height 100 and a block of 40 it is 100, 70 or 40.
    const float top = row == 0 ? height : row == 1 ? (height + blockHeight) / 2 : blockHeight;

    GlyphAtlas& atlas = font->Atlas();
    std::vector<int> pageSlots; // atlas page -> index in m_pages
    layout.m_lines.reserve(lineCount);
    for (size_t j = 0; j < lineCount; ++j) {
        const BrokenLine& broken = m.lines[j];
        LayoutLine line;
        line.begin = broken.begin;
        line.end = broken.end;
        line.width = broken.width;
        line.visible = j < visible;
        // Whole pixels keep glyph bitmaps sharp.
        line.baseline = std::round(top - m.metrics.ascender - static_cast<float>(j) * m.lineAdvance);
        // Negative when the line is wider than the rectangle: a centred line then spills over both
        // sides equally, a right-aligned one to the left.
        float slack = width - broken.width;
        line.x = std::round(column == 0 ? 0 : column == 1 ? slack / 2 : slack);
        layout.m_lines.push_back(line);
        if (!line.visible) continue;

        float pen = line.x;
        for (size_t i = broken.begin; i < broken.end; ++i) {
            // The first character's kerning belongs to a pair split by the line break, so it is
            // skipped, as in the measured width.
            if (i > broken.begin) pen += m.kerning[i];
            char32_t c = codePoints[i];
            if (!IsControl(c) && !LineBreaker::IsSpace(c)) {
                AtlasGlyph g = atlas.Get(c, size);
                if (g.page >= 0) {
                    if (static_cast<size_t>(g.page) >= pageSlots.size()) pageSlots.resize(g.page + 1, -1);
                    int& slot = pageSlots[g.page];
                    if (slot < 0) {
                        slot = static_cast<int>(layout.m_pages.size());
                        // The layout shares ownership of each page it uses, listed once in order
                        // of first use.
                        layout.m_pages.push_back(atlas.Page(g.page));
                    }
                    GlyphQuad q;
                    q.page = slot;
                    q.x0 = pen + g.bearingX;
                    q.x1 = q.x0 + g.width;
                    q.y1 = line.baseline + g.bearingY;
                    q.y0 = q.y1 - g.height;
                    q.u0 = g.u0;
                    q.v0 = g.v0;
                    q.u1 = g.u1;
                    q.v1 = g.v1;
                    q.index = i;
                    q.line = static_cast<int>(j);
                    layout.m_quads.push_back(q);
                }
            }
            // Runs for spaces and glyphs without a page too, so they still move the pen.
            pen += m.advances[i];
        }
    }
    return layout;
}

void TextLayout::AppendTo(UiDrawList& list, Color color, Vector2 offset, const std::optional<ScissorRect>& clip) const {
    if (m_quads.empty()) return;
    if (clip) list.PushClip(*clip);
    for (const GlyphQuad& q : m_quads) {
        float x0 = q.x0 + offset.x, y0 = q.y0 + offset.y, x1 = q.x1 + offset.x, y1 = q.y1 + offset.y;
        // Quads that only touch the clip's edge count as outside.
        if (clip && (x1 <= clip->x || y1 <= clip->y || x0 >= clip->x + clip->width || y0 >= clip->y + clip->height))
            continue;
        list.AddQuad(x0, y0, x1, y1, q.u0, q.v0, q.u1, q.v1, color, m_pages[static_cast<size_t>(q.page)]);
    }
    if (clip) list.PopClip();
}

} // namespace engine
