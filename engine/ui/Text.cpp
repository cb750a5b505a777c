/*
 * Turns a string into textured glyph quads. Layout() gathers its inputs in a Key, already scaled
 * to canvas pixels, and rebuilds only when that Key differs from the stored one; Build then
 * divides the pixel positions by the stored scale and transforms them by the object's matrix. The
 * public fields can be written directly because there is no dirty flag to set: the comparison
 * finds the change.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/UiDrawList.h"
#include "engine/text/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Has to cover each input of TextLayout::Build: one left out here would leave a stale layout when
// only it changes.
bool Text::Key::operator==(const Key& o) const {
    const TextSettings &a = settings, &b = o.settings;
    return text == o.text && font == o.font && width == o.width && height == o.height && a.fontSize == b.fontSize &&
           a.lineSpacing == b.lineSpacing && a.anchor == b.anchor && a.horizontalOverflow == b.horizontalOverflow &&
           a.verticalOverflow == b.verticalOverflow && a.bestFit == b.bestFit &&
           a.bestFitMinSize == b.bestFitMinSize && a.bestFitMaxSize == b.bestFitMaxSize;
}

float Text::CanvasScale() const {
    Canvas* canvas = GetCanvas();
    float s = canvas ? canvas->RootCanvas()->scaleFactor : 1.0f;
    // A zero, negative or non-finite factor becomes 1, since Build divides by this scale.
    return std::isfinite(s) && s > 0 ? s : 1.0f;
}

Font* Text::ResolveFont() {
    if (font) return font.get();
    if (!m_defaultFont) m_defaultFont = Font::Default(); // a missing font is logged once by Font
    return m_defaultFont.get();
}

const TextLayout& Text::Layout() {
    const RectTransform* rt = GetRectTransform();
    engine::Rect r = rt ? rt->Rect() : engine::Rect{};
    float k = CanvasScale();
    // At scale 1.5 size 14 becomes 21; at 0.25 size 1 rounds to 0 and is raised to 1.
    auto scaled = [k](int size) { return std::max(1, static_cast<int>(std::lround(size * k))); };
    Key key;
    key.text = text;
    key.font = ResolveFont();
    key.settings.fontSize = scaled(fontSize);
    key.settings.lineSpacing = lineSpacing;
    key.settings.anchor = alignment;
    key.settings.horizontalOverflow = horizontalOverflow;
    key.settings.verticalOverflow = verticalOverflow;
    key.settings.bestFit = bestFit;
    key.settings.bestFitMinSize = scaled(bestFitMinSize);
    key.settings.bestFitMaxSize = scaled(bestFitMaxSize);
    key.width = std::max(0.0f, r.width) * k;
    key.height = std::max(0.0f, r.height) * k;
    if (!m_hasLayout || !(key == m_key)) {
        m_layout = TextLayout::Build(key.font, key.text, key.width, key.height, key.settings);
        // Moved only after TextLayout::Build has read key.text from it.
        m_key = std::move(key);
        m_layoutScale = k;
        m_hasLayout = true;
    }
    return m_layout;
}

float Text::PreferredWidth() { return Layout().PreferredWidth() / m_layoutScale; }

float Text::PreferredHeight() { return Layout().PreferredHeight() / m_layoutScale; }

void Text::Build(UiDrawList& list, float groupAlpha) {
    const RectTransform* rt = GetRectTransform();
    if (!rt || text.empty()) return;
    const TextLayout& layout = Layout();
    if (layout.Empty()) return;
    engine::Rect r = rt->Rect();
    // Read after Layout(), which may have replaced the scale; with 1.5, a glyph edge at pixel 30
    // lands 20 units from the rectangle's corner.
    float inv = 1.0f / m_layoutScale;
    Matrix4 m = GetTransform().LocalToWorldMatrix();
    Color c = DrawColor(groupAlpha);
    for (const GlyphQuad& q : layout.Quads()) {
        // Layout pixels back to local units, then through the object's placement (scale, rotation).
        float x0 = r.x + q.x0 * inv, y0 = r.y + q.y0 * inv, x1 = r.x + q.x1 * inv, y1 = r.y + q.y1 * inv;
        Vector3 p[4] = {m.MultiplyPoint({x0, y0, 0}), m.MultiplyPoint({x1, y0, 0}), m.MultiplyPoint({x1, y1, 0}),
                        m.MultiplyPoint({x0, y1, 0})};
        const float xy[4][2] = {{p[0].x, p[0].y}, {p[1].x, p[1].y}, {p[2].x, p[2].y}, {p[3].x, p[3].y}};
        // Same corner order as xy; the y0 corners take v1 and the y1 corners v0.
        const float uv[4][2] = {{q.u0, q.v1}, {q.u1, q.v1}, {q.u1, q.v0}, {q.u0, q.v0}};
        list.AddQuad(xy, uv, c, layout.Pages()[static_cast<size_t>(q.page)]);
    }
}

} // namespace engine
