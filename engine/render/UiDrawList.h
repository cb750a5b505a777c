// What the UI hands the renderer each frame: textured, tinted quads in screen
// pixels (origin bottom-left, y up) grouped by texture and scissor rectangle.
// Built headless too, so UI drawing can be tested without a GL context.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace engine {

struct UiVertex {
    float x, y;
    float u, v;
    std::uint32_t rgba; // Color::ToRgba8
};

struct ScissorRect {
    int x = 0, y = 0, width = 0, height = 0; // pixels, bottom-left origin
    bool operator==(const ScissorRect&) const = default;
};

struct UiDrawCommand {
    std::shared_ptr<Texture> texture; // null draws plain colour
    bool clipped = false;
    ScissorRect clip;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

class UiDrawList {
public:
    void Clear();

    // Corners in pixels; uv (0,0) is the texture's top-left.
    void AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color color,
                 const std::shared_ptr<Texture>& texture);
    // An arbitrary quad (rotated or scaled UI), corners counter-clockwise from bottom-left.
    void AddQuad(const float (&xy)[4][2], const float (&uv)[4][2], Color color, const std::shared_ptr<Texture>& texture);

    // Nested clips intersect; PopClip restores the enclosing one.
    void PushClip(ScissorRect rect);
    void PopClip();

    const std::vector<UiVertex>& Vertices() const { return m_vertices; }
    const std::vector<std::uint32_t>& Indices() const { return m_indices; }
    const std::vector<UiDrawCommand>& Commands() const { return m_commands; }

private:
    UiDrawCommand& CommandFor(const std::shared_ptr<Texture>& texture);

    std::vector<UiVertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
    std::vector<UiDrawCommand> m_commands;
    std::vector<ScissorRect> m_clips;
};

} // namespace engine
