// A UTF-8 string laid out in a rectangle: positioned glyph quads on atlas pages,
// the text's preferred size and its lines. The rectangle's own origin is its
// bottom-left corner, y up, as in UiDrawList. Build once, draw every frame.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/UiDrawList.h"
#include "engine/text/Font.h"
#include "engine/text/TextSettings.h"

namespace engine {

struct GlyphQuad {
    int page = 0;                         // index into TextLayout::Pages()
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0; // pixels; (x0, y0) bottom-left
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // uv (0,0) = page top-left
    size_t index = 0;                     // code point index in the decoded text
    int line = 0;
};

struct LayoutLine {
    size_t begin = 0, end = 0; // code points [begin, end), trailing spaces excluded
    float x = 0;               // pen start
    float baseline = 0;
    float width = 0;
    bool visible = true; // false when truncated away
};

class TextLayout {
public:
    // A null font, an empty text or a size below 1 give an empty layout.
    static TextLayout Build(Font* font, std::string_view text, float width, float height,
                            const TextSettings& settings = {});

    const std::vector<GlyphQuad>& Quads() const { return m_quads; }
    const std::vector<std::shared_ptr<Texture>>& Pages() const { return m_pages; }
    const std::vector<LayoutLine>& Lines() const { return m_lines; }
    // Widest line and height of all lines, truncated ones included.
    float PreferredWidth() const { return m_preferredWidth; }
    float PreferredHeight() const { return m_preferredHeight; }
    int LineCount() const { return static_cast<int>(m_lines.size()); }
    int VisibleLineCount() const { return m_visibleLines; }
    // The size used: the settings' size, or the one best fit chose.
    int FontSize() const { return m_fontSize; }
    bool Empty() const { return m_quads.empty(); }

    // Appends the quads tinted with `color`, moved by `offset` (the rectangle's
    // bottom-left on screen). With a clip, quads wholly outside it are skipped and
    // the rest are scissored by it (inside any clip already pushed).
    void AppendTo(UiDrawList& list, Color color, Vector2 offset = {},
                  const std::optional<ScissorRect>& clip = std::nullopt) const;

private:
    std::vector<GlyphQuad> m_quads;
    std::vector<std::shared_ptr<Texture>> m_pages;
    std::vector<LayoutLine> m_lines;
    float m_preferredWidth = 0, m_preferredHeight = 0;
    int m_visibleLines = 0;
    int m_fontSize = 0;
};

} // namespace engine
