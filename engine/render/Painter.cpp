/*
 * Turns each shape into a coverage between 0 and 1 per pixel and blends the paint into the target
 * with its alpha scaled by that coverage. Filled rectangles take theirs from exact overlap area;
 * other shapes hand FillByDistance a lambda giving the signed distance to their edge. Either way
 * Span first cuts the pixel range to the clip, which SetClip keeps inside the image, and the pixel
 * writes rely on that as their bounds check. Partly covered pixels go through BlendCovered one by
 * one, while wholly covered stretches go through FillRun unless the reference path is on.
 */
#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
float Len(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Signed distance to a rectangle with rounded corners, given its centre and half size.
float RoundedBoxDistance(Vector2 p, Vector2 center, Vector2 half, float radius) {
    // A radius over half the shorter side would push the corner centres past the middle; a 10x4
    // box asked for radius 9 gets 2.
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    // Folds the point into one quadrant and measures it from the corner arc's centre, so all four
    // corners share one calculation.
    Vector2 q{std::fabs(p.x - center.x) - half.x + radius, std::fabs(p.y - center.y) - half.y + radius};
    Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    // The first term counts outside the inner box, the second inside it. With half size 5 and
    // radius 2, a point 7 right of the centre has q = (4, -3) and gives 4 + 0 - 2 = 2; the centre
    // gives 0 - 3 - 2 = -5.
    return Len(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// An approximation that is exact on the axes and good to a fraction of a pixel
// elsewhere for the small ellipses icons use.
float EllipseDistance(Vector2 p, Vector2 center, Vector2 radii) {
    Vector2 d = p - center;
    // Keeps the divisions below finite for radii close to zero.
    Vector2 r{std::max(radii.x, 1e-4f), std::max(radii.y, 1e-4f)};
    float k0 = Len({d.x / r.x, d.y / r.y});
    float k1 = Len({d.x / (r.x * r.x), d.y / (r.y * r.y)});
    // k0 is 1 on the outline, and dividing by k1 turns its excess into pixels: radii (4, 2) and a
    // point 6 along x give 1.5 * 0.5 / 0.375 = 2. At the exact centre k1 is 0, so the smaller
    // radius stands in.
    return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(r.x, r.y);
}

// The approximation can change faster than one per pixel along long thin ellipses.
constexpr float kEllipseLipschitz = 4;

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a, ap = p - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    // Clamping t makes points beyond an end measure to that end: for (0,0)-(10,0), the point
    // (13,4) gets t = 1 and distance 5. A segment of no length is treated as the point a.
    float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0;
    return Len(ap - ab * t);
}

// Non-zero winding number of the closed outline around p.
int Winding(Vector2 p, const std::vector<Vector2>& pts) {
    int w = 0;
    for (size_t i = 0, n = pts.size(); i < n; ++i) {
        // The modulo joins the last point to the first, so the list need not repeat its start.
        Vector2 a = pts[i], b = pts[(i + 1) % n];
        float side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
        // Counts edges crossed by a ray from p towards larger x, up in y as +1 and down as -1.
        // Taking one end with <= and the other with > counts a vertex at exactly p's height once,
        // not twice.
        if (a.y <= p.y) {
            if (b.y > p.y && side > 0) ++w;
        } else if (b.y <= p.y && side < 0) {
            --w;
        }
    }
    return w;
}

void Extent(const std::vector<Vector2>& pts, Vector2& lo, Vector2& hi) {
    // Needs at least one point; both polygon methods check their counts before calling.
    lo = hi = pts.front();
    for (Vector2 p : pts) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
}
} // namespace

// Only a reference is kept, so the image must outlive the painter.
Painter::Painter(Image& target) : m_target(target), m_clip{0, 0, target.Width(), target.Height()} {}

void Painter::SetClip(int x, int y, int width, int height) {
    // The right edge is computed from the unclamped x, so SetClip(-5, 0, 20, 10) keeps columns 0
    // to 14 rather than sliding the rectangle. A rectangle off the image leaves x0 >= x1 or y0 >=
    // y1, which the drawing loops treat as empty. The new clip replaces the old one; they are not
    // intersected.
    m_clip = {std::max(0, x), std::max(0, y), std::min(m_target.Width(), x + std::max(0, width)),
              std::min(m_target.Height(), y + std::max(0, height))};
}

void Painter::ClearClip() { m_clip = {0, 0, m_target.Width(), m_target.Height()}; }

Painter::Box Painter::Span(Vector2 min, Vector2 max) const {
    // Rounds outwards so partly touched pixels are included: 2.3 to 5.1 becomes 2 up to 6, end
    // exclusive. The result may be inverted when the shape misses the clip.
    return {std::max(m_clip.x0, static_cast<int>(std::floor(min.x))), std::max(m_clip.y0, static_cast<int>(std::floor(min.y))),
            std::min(m_clip.x1, static_cast<int>(std::ceil(max.x))), std::min(m_clip.y1, static_cast<int>(std::ceil(max.y)))};
}

// Callers keep (x, y) inside the image and the clip.
void Painter::BlendCovered(int x, int y, const Paint& paint, float coverage) {
    // Paint is sampled at the pixel's centre, the same point FillByDistance measures from.
    Color c = paint.At({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
    c.a *= coverage;
    if (c.a > 0) Image::BlendInto(m_target.PixelAt(x, y), c);
}

void Painter::FillRun(int x0, int x1, int y, const Paint& paint) {
    // An empty run can start one past the row's last pixel, so it must return before asking for a
    // pixel address.
    if (x0 >= x1) return;
    std::uint8_t* p = m_target.PixelAt(x0, y);
    if (paint.ConstantAlongRows()) {
        const Color c = paint.At({static_cast<float>(x0) + 0.5f, static_cast<float>(y) + 0.5f});
        if (c.a <= 0) return;
        if (c.a >= 1) {
            std::uint8_t q[4];
            // An opaque colour ignores what lies beneath, so it is converted to bytes once and
            // copied.
            Image::StoreInto(q, c);
            for (int x = x0; x < x1; ++x, p += 4) std::memcpy(p, q, 4);
            return;
        }
        // Runs cross large areas of one colour: a pixel like the last one blends to the same result.
        std::uint8_t lastIn[4] = {p[0], p[1], p[2], p[3]}, lastOut[4];
        // Seeds the cache with the first pixel's blend, so the loop starts with a hit. The cache
        // holds because c is fixed for the row and the result depends only on the bytes already
        // there.
        std::memcpy(lastOut, lastIn, 4);
        Image::BlendInto(lastOut, c);
        for (int x = x0; x < x1; ++x, p += 4) {
            if (std::memcmp(p, lastIn, 4) != 0) {
                // The old bytes must be saved before the blend overwrites them, as they are the
                // key for the next comparison.
                std::memcpy(lastIn, p, 4);
                Image::BlendInto(p, c);
                std::memcpy(lastOut, p, 4);
            } else {
                std::memcpy(p, lastOut, 4);
            }
        }
        return;
    }
    const float cy = static_cast<float>(y) + 0.5f;
    for (int x = x0; x < x1; ++x, p += 4) {
        const Color c = paint.At({static_cast<float>(x) + 0.5f, cy});
        if (c.a > 0) Image::BlendInto(p, c);
    }
}

// Walks each row, evaluating the distance at a pixel and then using its size to jump over
// neighbours that cannot touch the edge. A lipschitz value below the function's real rate of
// change would make the jumps cross edges.
template <class Distance>
void Painter::FillByDistance(Vector2 min, Vector2 max, const Paint& paint, float lipschitz, Distance&& distance) {
    // The ramp reaches half a pixel past the edge, so the box gets a pixel of margin.
    Box box = Span(min - Vector2{1, 1}, max + Vector2{1, 1});
    for (int y = box.y0; y < box.y1; ++y) {
        const float cy = static_cast<float>(y) + 0.5f;
        for (int x = box.x0; x < box.x1;) {
            const float d = distance(Vector2{static_cast<float>(x) + 0.5f, cy});
            // An edge through the pixel centre gives 0.5; half a pixel inside gives 1, half a
            // pixel outside 0.
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage > 0) BlendCovered(x, y, paint, coverage);
            ++x;
            if (m_reference) continue;
            // Pixels closer than this stay on the same side of the ramp: full inside, empty outside.
            const float reach = (std::fabs(d) - 0.5f) / lipschitz;
            if (reach < 2) continue;
            // With d = -10.5 and lipschitz 1, reach is 10 and the next 9 pixels are filled; the
            // farthest is still at least 1.5 inside. With lipschitz 4, reach is 2.5 and the run is
            // 1.
            const int run = std::min(box.x1 - x, static_cast<int>(reach) - 1);
            if (d < 0) FillRun(x, x + run, y, paint);
            x += run;
        }
    }
}

void Painter::Clear(Color color) {
    std::uint8_t q[4];
    Image::StoreInto(q, color);
    for (int y = m_clip.y0; y < m_clip.y1; ++y) {
        std::uint8_t* p = m_target.PixelAt(m_clip.x0, y);
        for (int x = m_clip.x0; x < m_clip.x1; ++x, p += 4) std::memcpy(p, q, 4);
    }
}

void Painter::FillRect(float x, float y, float width, float height, const Paint& paint) {
    if (width <= 0 || height <= 0) return;
    const float x1 = x + width, y1 = y + height;
    Box box = Span({x, y}, {x1, y1});
    // Exact area coverage: the overlap of the pixel square with the rectangle.
    for (int py = box.y0; py < box.y1; ++py) {
        // Overlap of this pixel row with the rectangle's height; the same is done per column
        // below. A rectangle from x = 2.25 to 5.25 covers column 2 by 0.75, columns 3 and 4 fully
        // and column 5 by 0.25.
        float cy = std::min(static_cast<float>(py) + 1, y1) - std::max(static_cast<float>(py), y);
        for (int px = box.x0; px < box.x1; ++px) {
            float cx = std::min(static_cast<float>(px) + 1, x1) - std::max(static_cast<float>(px), x);
            float coverage = std::clamp(cx, 0.0f, 1.0f) * std::clamp(cy, 0.0f, 1.0f);
            if (coverage >= 1 && !m_reference) {
                // The row's inside: whole pixels up to the last one the rectangle covers entirely.
                int end = px + 1;
                while (end < box.x1 && static_cast<float>(end) + 1 <= x1) ++end;
                FillRun(px, end, py, paint);
                // The loop's own ++px then lands on end, the first pixel not yet drawn.
                px = end - 1;
                continue;
            }
            if (coverage > 0) BlendCovered(px, py, paint, coverage);
        }
    }
}

void Painter::StrokeRect(float x, float y, float width, float height, float thickness, const Paint& paint) {
    // Radius 0 keeps the inner corners square, but the outer ones are rounded by half the
    // thickness, since the band follows the distance to the edge.
    StrokeRoundedRect(x, y, width, height, 0, thickness, paint);
}

void Painter::FillRoundedRect(float x, float y, float width, float height, float radius, const Paint& paint) {
    if (width <= 0 || height <= 0) return;
    Vector2 half{width * 0.5f, height * 0.5f}, center{x + half.x, y + half.y};
    FillByDistance({x, y}, {x + width, y + height}, paint, 1,
                   [&](Vector2 p) { return RoundedBoxDistance(p, center, half, radius); });
}

void Painter::StrokeRoundedRect(float x, float y, float width, float height, float radius, float thickness,
                                const Paint& paint) {
    // Unlike a fill, a zero width or height is accepted: the outline collapses to a line with
    // round ends.
    if (width < 0 || height < 0 || thickness <= 0) return;
    Vector2 half{width * 0.5f, height * 0.5f}, center{x + half.x, y + half.y};
    float h = thickness * 0.5f;
    // Taking the absolute distance less h turns the edge into a band: for thickness 4, a point 3
    // inside the edge gives 3 - 2 = 1, outside the stroke.
    FillByDistance({x - h, y - h}, {x + width + h, y + height + h}, paint, 1,
                   [&](Vector2 p) { return std::fabs(RoundedBoxDistance(p, center, half, radius)) - h; });
}

void Painter::FillCircle(Vector2 center, float radius, const Paint& paint) { FillEllipse(center, {radius, radius}, paint); }

void Painter::StrokeCircle(Vector2 center, float radius, float thickness, const Paint& paint) {
    StrokeEllipse(center, {radius, radius}, thickness, paint);
}

void Painter::FillEllipse(Vector2 center, Vector2 radii, const Paint& paint) {
    if (radii.x <= 0 || radii.y <= 0) return;
    // Equal radii use the exact circle distance, which allows runs four times as long as the
    // ellipse bound.
    if (radii.x == radii.y) {
        FillByDistance(center - radii, center + radii, paint, 1, [&](Vector2 p) { return Len(p - center) - radii.x; });
        return;
    }
    FillByDistance(center - radii, center + radii, paint, kEllipseLipschitz,
                   [&](Vector2 p) { return EllipseDistance(p, center, radii); });
}

void Painter::StrokeEllipse(Vector2 center, Vector2 radii, float thickness, const Paint& paint) {
    if (radii.x <= 0 || radii.y <= 0 || thickness <= 0) return;
    float h = thickness * 0.5f;
    Vector2 reach = radii + Vector2{h, h};
    if (radii.x == radii.y) {
        // The hollow middle also comes out positive, so it is skipped in runs like the outside.
        FillByDistance(center - reach, center + reach, paint, 1,
                       [&](Vector2 p) { return std::fabs(Len(p - center) - radii.x) - h; });
        return;
    }
    FillByDistance(center - reach, center + reach, paint, kEllipseLipschitz,
                   [&](Vector2 p) { return std::fabs(EllipseDistance(p, center, radii)) - h; });
}

void Painter::DrawLine(Vector2 from, Vector2 to, float thickness, const Paint& paint, LineCap cap) {
    if (thickness <= 0) return;
    const float h = thickness * 0.5f;
    Vector2 lo{std::min(from.x, to.x) - h, std::min(from.y, to.y) - h};
    Vector2 hi{std::max(from.x, to.x) + h, std::max(from.y, to.y) + h};
    if (cap == LineCap::Round) {
        // With equal end points this draws a round dot.
        FillByDistance(lo, hi, paint, 1, [&](Vector2 p) { return SegmentDistance(p, from, to) - h; });
        return;
    }
    Vector2 d = to - from;
    float len = Len(d);
    // Without length there is no direction to divide out, so a butt line of two equal points draws
    // nothing.
    if (len <= 0) return;
    Vector2 along = d / len;
    Vector2 mid = (from + to) * 0.5f;
    FillByDistance(lo, hi, paint, 1, [&](Vector2 p) {
        // Measures p in the line's own frame: a is how far it lies past an end, c how far past a
        // side. For (0,0)-(10,0) with thickness 2, the point (12, 0.5) has a = 2 and c = -0.5, so
        // the distance is 2.
        Vector2 q = p - mid;
        float a = std::fabs(q.x * along.x + q.y * along.y) - len * 0.5f;
        float c = std::fabs(q.x * -along.y + q.y * along.x) - h;
        Vector2 outside{std::max(a, 0.0f), std::max(c, 0.0f)};
        return Len(outside) + std::min(std::max(a, c), 0.0f);
    });
}

void Painter::FillPolygon(const std::vector<Vector2>& points, const Paint& paint) {
    if (points.size() < 3) return;
    Vector2 lo, hi;
    Extent(points, lo, hi);
    FillByDistance(lo, hi, paint, 1, [&](Vector2 p) {
        // Starts from the closing edge, which the loop over neighbouring points does not visit.
        float d = SegmentDistance(p, points.back(), points.front());
        for (size_t i = 0; i + 1 < points.size(); ++i) d = std::min(d, SegmentDistance(p, points[i], points[i + 1]));
        // The segments give only an unsigned distance; the winding number supplies the sign.
        return Winding(p, points) != 0 ? -d : d;
    });
}

void Painter::StrokePolygon(const std::vector<Vector2>& points, float thickness, bool closed, const Paint& paint) {
    if (points.size() < 2 || thickness <= 0) return;
    Vector2 lo, hi;
    Extent(points, lo, hi);
    const float h = thickness * 0.5f;
    // The distance to the union of all segments blends each pixel once, so joins do not double up.
    FillByDistance(lo - Vector2{h, h}, hi + Vector2{h, h}, paint, 1, [&](Vector2 p) {
        // An open outline starts from a huge value that the first real segment replaces; the size
        // check guarantees one.
        float d = closed ? SegmentDistance(p, points.back(), points.front()) : 1e30f;
        for (size_t i = 0; i + 1 < points.size(); ++i) d = std::min(d, SegmentDistance(p, points[i], points[i + 1]));
        return d - h;
    });
}

void Painter::DrawImage(const Image& source, int x, int y, float opacity) {
    Box box = Span({static_cast<float>(x), static_cast<float>(y)},
                   {static_cast<float>(x + source.Width()), static_cast<float>(y + source.Height())});
    // Off to the side there is no column to address; an empty row range needs no check, as the
    // loop then does not run.
    if (box.x0 >= box.x1) return;
    for (int py = box.y0; py < box.y1; ++py) {
        // Skips the source columns and rows the clip cut away: drawn at x = -3, each row starts
        // from source column 3.
        const std::uint8_t* s = source.PixelAt(box.x0 - x, py - y);
        std::uint8_t* d = m_target.PixelAt(box.x0, py);
        for (int px = box.x0; px < box.x1; ++px, s += 4, d += 4) {
            if (s[3] == 0) continue;
            Color c{s[0] / 255.0f, s[1] / 255.0f, s[2] / 255.0f, s[3] / 255.0f};
            c.a *= opacity;
            if (c.a > 0) Image::BlendInto(d, c);
        }
    }
}

void Painter::DrawMask(const std::uint8_t* coverage, int width, int height, int stride, int x, int y,
                       const Paint& paint) {
    if (!coverage) return;
    Box box = Span({static_cast<float>(x), static_cast<float>(y)},
                   {static_cast<float>(x + width), static_cast<float>(y + height)});
    for (int py = box.y0; py < box.y1; ++py)
        for (int px = box.x0; px < box.x1; ++px) {
            // The stride is the distance in bytes between mask rows and may exceed the width.
            std::uint8_t c = coverage[static_cast<size_t>(py - y) * static_cast<size_t>(stride) + (px - x)];
            // The paint is sampled in target coordinates, so a gradient does not move with the
            // mask.
            if (c) BlendCovered(px, py, paint, c / 255.0f);
        }
}

} // namespace engine
