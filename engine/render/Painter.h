// A 2D drawing surface on an Image, for textures and icons made in code: rectangles,
// rounded rectangles, circles, ellipses, thick lines and polygons, filled or
// outlined, antialiased by pixel coverage and blended source-over. Coordinates are
// pixels with the origin at the image's top-left, y down; pixel (i, j) covers
// [i, i+1] x [j, j+1]. Outlines are centred on the shape's edge.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/Paint.h"

namespace engine {

enum class LineCap { Butt, Round };

class Painter {
public:
    explicit Painter(Image& target);

    Image& Target() { return m_target; }

    // Evaluates every pixel of a shape's box one by one, as the painter first did: the
    // reference that the fast paths (skipping runs of pixels wholly inside or outside
    // a shape) are checked against. Off by default.
    void SetReferencePath(bool on) { m_reference = on; }

    // Drawing stays inside this pixel rectangle until ClearClip.
    void SetClip(int x, int y, int width, int height);
    void ClearClip();

    // Replaces every pixel inside the clip (no blending).
    void Clear(Color color);
    void FillRect(float x, float y, float width, float height, const Paint& paint);
    void StrokeRect(float x, float y, float width, float height, float thickness, const Paint& paint);
    void FillRoundedRect(float x, float y, float width, float height, float radius, const Paint& paint);
    void StrokeRoundedRect(float x, float y, float width, float height, float radius, float thickness,
                           const Paint& paint);
    void FillCircle(Vector2 center, float radius, const Paint& paint);
    void StrokeCircle(Vector2 center, float radius, float thickness, const Paint& paint);
    void FillEllipse(Vector2 center, Vector2 radii, const Paint& paint);
    void StrokeEllipse(Vector2 center, Vector2 radii, float thickness, const Paint& paint);
    void DrawLine(Vector2 from, Vector2 to, float thickness, const Paint& paint, LineCap cap = LineCap::Butt);
    // Non-zero winding, so either outline direction fills the same.
    void FillPolygon(const std::vector<Vector2>& points, const Paint& paint);
    // Round joins; `closed` joins the last point back to the first.
    void StrokePolygon(const std::vector<Vector2>& points, float thickness, bool closed, const Paint& paint);

    // Seams for text and stamped art: engine/text's TextPainter draws straight into
    // Target(); a pre-rendered Image or an 8-bit coverage mask blends in at (x, y)
    // (the source's top-left).
    void DrawImage(const Image& source, int x, int y, float opacity = 1);
    void DrawMask(const std::uint8_t* coverage, int width, int height, int stride, int x, int y, const Paint& paint);

private:
    struct Box {
        int x0, y0, x1, y1; // pixel range, end exclusive
    };
    // The pixels a shape spanning [min, max] may touch, inside the image and the clip.
    Box Span(Vector2 min, Vector2 max) const;
    // Blends `paint` with coverage from the signed distance (pixels, negative inside)
    // at each pixel centre: one pixel of ramp across the edge.
    // `lipschitz` bounds how fast the distance changes per pixel (1 for exact distances);
    // runs of pixels wholly inside or outside are then filled or skipped unevaluated.
    template <class Distance>
    void FillByDistance(Vector2 min, Vector2 max, const Paint& paint, float lipschitz, Distance&& distance);
    void BlendCovered(int x, int y, const Paint& paint, float coverage);
    // Pixels [x0, x1) of row y at full coverage.
    void FillRun(int x0, int x1, int y, const Paint& paint);

    Image& m_target;
    Box m_clip;
    bool m_reference = false;
};

} // namespace engine
