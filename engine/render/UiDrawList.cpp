/*
 * Collects UI quads into shared vertex and index arrays, split into commands that each cover a run
 * of indices with one texture and clip. AddQuad extends the command CommandFor returns, which
 * depends on the top of the clip stack, so PushClip and PopClip affect only quads added after
 * them.
 */
#include "engine/render/UiDrawList.h"

#include <algorithm>

namespace engine {

void UiDrawList::Clear() {
    m_vertices.clear();
    m_indices.clear();
    m_commands.clear();
    m_clips.clear();
}

UiDrawCommand& UiDrawList::CommandFor(const std::shared_ptr<Texture>& texture) {
    bool clipped = !m_clips.empty();
    ScissorRect clip = clipped ? m_clips.back() : ScissorRect{};
    // Merge into the last command only: drawing order must stay sibling order.
    if (!m_commands.empty()) {
        UiDrawCommand& last = m_commands.back();
        if (last.texture == texture && last.clipped == clipped && (!clipped || last.clip == clip)) return last;
    }
    UiDrawCommand cmd;
    cmd.texture = texture;
    cmd.clipped = clipped;
    cmd.clip = clip;
    cmd.firstIndex = static_cast<std::uint32_t>(m_indices.size());
    m_commands.push_back(cmd);
    return m_commands.back();
}

void UiDrawList::AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color color,
                         const std::shared_ptr<Texture>& texture) {
    const float xy[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const float uv[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    AddQuad(xy, uv, color, texture);
}

void UiDrawList::AddQuad(const float (&xy)[4][2], const float (&uv)[4][2], Color color,
                         const std::shared_ptr<Texture>& texture) {
    // Returning before CommandFor keeps an invisible quad from opening an empty command.
    if (color.a <= 0) return;
    // Must run before the indices are pushed: a new command takes the current index count as its
    // firstIndex.
    UiDrawCommand& cmd = CommandFor(texture);
    auto base = static_cast<std::uint32_t>(m_vertices.size());
    std::uint32_t rgba = color.ToRgba8();
    for (int i = 0; i < 4; ++i) m_vertices.push_back({xy[i][0], xy[i][1], uv[i][0], uv[i][1], rgba});
    // For a second quad base is 4, giving triangles 4, 5, 6 and 4, 6, 7.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m_indices.push_back(base + i);
    cmd.indexCount += 6;
}

void UiDrawList::PushClip(ScissorRect rect) {
    if (!m_clips.empty()) {
        const ScissorRect& outer = m_clips.back();
        int x0 = std::max(rect.x, outer.x), y0 = std::max(rect.y, outer.y);
        int x1 = std::min(rect.x + rect.width, outer.x + outer.width);
        int y1 = std::min(rect.y + rect.height, outer.y + outer.height);
        // Outer span 0..100 and inner 80..130 leave x 80, width 20. Disjoint rectangles get a zero
        // size but are still pushed, so each PopClip matches its PushClip.
        rect = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    m_clips.push_back(rect);
}

void UiDrawList::PopClip() {
    if (!m_clips.empty()) m_clips.pop_back();
}

} // namespace engine
