/*
 * Builds triangle meshes from simple shapes and merges them into one set of vertex and index
 * arrays. Each shape is first made in a local Part, where Tri picks the winding from the vertex
 * normals; a mesh added whole keeps its own winding. Commit then transforms the Part, tints it and
 * appends it, with its indices shifted past the vertices already there. Until Commit runs the
 * builder is untouched, so a refused shape leaves no trace. Build copies the merged arrays into a
 * Mesh, and more shapes may be added afterwards.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/NormalMatrix.h"

namespace engine {

// One shape in its local space, before placement.
struct MeshBuilder::Part {
    // The vertex arrays run in parallel: one index addresses position, normal, uv and colour
    // alike, and Commit reads them all over the length of `p`.
    std::vector<Vector3> p, n;
    std::vector<Vector2> uv;
    std::vector<Color> c;
    std::vector<std::uint32_t> idx;

    // Grows all four arrays together and returns the new vertex's index within this part; Commit
    // later turns it into an index in the merged mesh.
    std::uint32_t Vertex(Vector3 pos, Vector3 normal, Vector2 texCoord, Color color = Color::White()) {
        p.push_back(pos);
        n.push_back(normal);
        uv.push_back(texCoord);
        c.push_back(color);
        return static_cast<std::uint32_t>(p.size() - 1);
    }
    // Winds the triangle so its face normal agrees with its vertex normals, which
    // keeps every shape's faces outward without hand-checking each winding.
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        Vector3 face = Vector3::Cross(p[b] - p[a], p[c] - p[a]);
        // The summed vertex normals stand for the outward side. A zero-area triangle gives a dot
        // product of 0 and keeps the order it came in.
        if (Vector3::Dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        idx.insert(idx.end(), {a, b, c});
    }
    // Corners in order around the quad, either direction.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        // Splits along the a-c diagonal, so the corners must go around the outline, not zigzag.
        // Each half settles its own winding in Tri, which is why either direction works.
        Tri(a, b, c);
        Tri(a, c, d);
    }
};

namespace {
constexpr float kTwoPi = 2 * kPi;

// Half the size of a box along an axis. For a unit axis it picks one component, whatever the
// axis's sign: axis (0, 0, -1) with half (1, 2, 3) gives 3.
float ExtentAlong(Vector3 axis, Vector3 half) {
    return std::fabs(axis.x) * half.x + std::fabs(axis.y) * half.y + std::fabs(axis.z) * half.z;
}

// Shoelace formula: positive for counter-clockwise outlines, negative for clockwise ones. The
// square (0,0), (1,0), (1,1), (0,1) sums to 2 and returns 1. Callers use the sign to fix the
// direction.
float SignedArea(const std::vector<Vector2>& poly) {
    float area = 0;
    for (size_t i = 0, n = poly.size(); i < n; ++i) {
        const Vector2& a = poly[i];
        const Vector2& b = poly[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

float Cross2(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// True when segments ab and cd cross or touch.
bool SegmentsMeet(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    // Which side of the line pq the point r lies on: 1 left, -1 right, 0 when on it within a small
    // tolerance.
    auto side = [](Vector2 p, Vector2 q, Vector2 r) {
        float v = Cross2(q - p, r - p);
        return v > 1e-9f ? 1 : v < -1e-9f ? -1 : 0;
    };
    auto within = [](Vector2 p, Vector2 q, Vector2 r) { // r on the line pq: is it between them?
        return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
               r.y <= std::max(p.y, q.y);
    };
    int s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
    // A proper crossing: each segment's ends lie strictly on opposite sides of the other. Touching
    // ends and overlapping collinear segments have a zero side and are left to the test below.
    if (s1 * s2 < 0 && s3 * s4 < 0) return true;
    return (s1 == 0 && within(a, b, c)) || (s2 == 0 && within(a, b, d)) || (s3 == 0 && within(c, d, a)) ||
           (s4 == 0 && within(c, d, b));
}

// Any two edges that are not neighbours meeting makes the outline self-intersecting.
bool SelfIntersects(const std::vector<Vector2>& poly) {
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            // Neighbouring edges share a corner and would always count as meeting; the first and
            // last edges are neighbours too. A triangle therefore never reports an intersection,
            // while a longer outline that repeats its first point at the end does.
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;
            if (SegmentsMeet(poly[i], poly[(i + 1) % n], poly[j], poly[(j + 1) % n])) return true;
        }
    return false;
}

// The border counts as inside, so a point lying exactly on an ear's edge also stops that ear from
// being cut.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    float d1 = Cross2(b - a, p - a), d2 = Cross2(c - b, p - b), d3 = Cross2(a - c, p - c);
    return d1 >= 0 && d2 >= 0 && d3 >= 0; // a, b, c counter-clockwise
}
} // namespace

// The single way into the merged arrays. Normals go through the inverse transpose and are made
// unit length again, since scaling changes their length.
void MeshBuilder::Commit(const Part& part, Color color, const Matrix4& place) {
    const bool mirrored = LinearDeterminant(place) < 0;
    const Matrix3 normalMatrix = NormalMatrix(place);
    // Must be read before the loop appends anything. With 24 vertices already stored, the part's
    // index 3 becomes 27.
    const auto base = static_cast<std::uint32_t>(m_positions.size());
    for (size_t i = 0; i < part.p.size(); ++i) {
        m_positions.push_back(place.MultiplyPoint(part.p[i]));
        Vector3 n = normalMatrix.Multiply(part.n[i]).Normalized();
        // A normal without length, as a source mesh may hold, becomes straight up so that lighting
        // gets a usable direction.
        m_normals.push_back(n.SqrLength() > 0 ? n : Vector3::Up());
        m_colors.push_back(part.c[i] * color);
        m_uvs.push_back(part.uv[i]);
    }
    for (size_t i = 0; i + 2 < part.idx.size(); i += 3) {
        std::uint32_t a = part.idx[i], b = part.idx[i + 1], c = part.idx[i + 2];
        // Mirroring reverses the turn of each triangle, so swapping two corners keeps the front
        // faces outward.
        if (mirrored) std::swap(b, c);
        m_indices.insert(m_indices.end(), {base + a, base + b, base + c});
    }
}

void MeshBuilder::AddBox(Vector3 center, Vector3 size, Color color, const Matrix4& place) {
    struct Face {
        Vector3 normal, up, right; // seen from outside; Cross(up, right) == normal
    };
    static const Face faces[6] = {
        {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},  {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},   {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},   {{0, -1, 0}, {0, 0, -1}, {1, 0, 0}},
    };
    const Vector3 half = size * 0.5f;
    Part part;
    for (const Face& f : faces) {
        Vector3 mid = center + f.normal * ExtentAlong(f.normal, half);
        Vector3 up = f.up * ExtentAlong(f.up, half), right = f.right * ExtentAlong(f.right, half);
        // Each face has its own four vertices, as corners shared between faces could not carry
        // three different flat normals.
        std::uint32_t bl = part.Vertex(mid - right - up, f.normal, {0, 1});
        std::uint32_t tl = part.Vertex(mid - right + up, f.normal, {0, 0});
        std::uint32_t tr = part.Vertex(mid + right + up, f.normal, {1, 0});
        std::uint32_t br = part.Vertex(mid + right - up, f.normal, {1, 1});
        part.Quad(bl, tl, tr, br);
    }
    Commit(part, color, place);
}

void MeshBuilder::AddCylinder(const CylinderShape& shape, Color color, const Matrix4& place) {
    const int segments = std::max(3, shape.segments);
    const float r = shape.radius, h = shape.height * 0.5f;
    Part part;
    // One column more than there are segments: the last sits where the first does but has u = 1
    // instead of 0, so the texture does not run backwards across the final segment.
    for (int i = 0; i <= segments; ++i) {
        float a = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
        Vector3 d{std::cos(a), 0, std::sin(a)};
        float u = static_cast<float>(i) / static_cast<float>(segments);
        part.Vertex(d * r + Vector3{0, -h, 0}, d, {u, 1});
        part.Vertex(d * r + Vector3{0, h, 0}, d, {u, 0});
    }
    for (int i = 0; i < segments; ++i) {
        // Column i holds its bottom vertex at 2i and its top at 2i + 1. For i = 2 the quad is 4,
        // 5, 7, 6.
        auto b0 = static_cast<std::uint32_t>(2 * i);
        part.Quad(b0, b0 + 1, b0 + 3, b0 + 2);
    }
    if (shape.caps) {
        for (float side : {-1.0f, 1.0f}) {
            Vector3 normal{0, side, 0};
            // The caps need vertices of their own because their normals point along y, not outward
            // like the side's. The rim follows directly after the centre, at centre + 1 onwards.
            std::uint32_t centre = part.Vertex({0, side * h, 0}, normal, {0.5f, 0.5f});
            for (int i = 0; i < segments; ++i) {
                float a = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
                part.Vertex({std::cos(a) * r, side * h, std::sin(a) * r}, normal,
                            {0.5f + 0.5f * std::cos(a), 0.5f - 0.5f * std::sin(a)});
            }
            // The modulo closes the fan on the first rim vertex. No doubled seam is needed here,
            // since these uvs come from the position on the disc.
            for (int i = 0; i < segments; ++i)
                part.Tri(centre, centre + 1 + static_cast<std::uint32_t>(i),
                         centre + 1 + static_cast<std::uint32_t>((i + 1) % segments));
        }
    }
    Commit(part, color, place);
}

void MeshBuilder::AddWedge(Vector3 size, Color color, const Matrix4& place) {
    const float w = size.x * 0.5f, h = size.y, l = size.z * 0.5f;
    const Vector3 fl{-w, 0, -l}, fr{w, 0, -l}, bl{-w, 0, l}, br{w, 0, l}, tl{-w, h, l}, tr{w, h, l};
    Part part;
    // The order in which the Vertex calls run is unspecified in C++, but each returned index still
    // lands on its own corner, so only the storage order can vary.
    auto quad = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
        part.Quad(part.Vertex(a, normal, {0, 1}), part.Vertex(b, normal, {1, 1}), part.Vertex(c, normal, {1, 0}),
                  part.Vertex(d, normal, {0, 0}));
    };
    // The slope runs along (0, size.y, size.z); its dot product with (0, size.z, -size.y) is zero,
    // so this normal is perpendicular, facing up and towards -z.
    quad(fl, fr, tr, tl, Vector3{0, size.z, -size.y}.Normalized()); // the slope
    quad(bl, br, fr, fl, {0, -1, 0});
    quad(br, bl, tl, tr, {0, 0, 1});
    for (float side : {-1.0f, 1.0f}) {
        Vector3 normal{side, 0, 0};
        Vector3 f = side < 0 ? fl : fr, b = side < 0 ? bl : br, t = side < 0 ? tl : tr;
        part.Tri(part.Vertex(f, normal, {0, 1}), part.Vertex(b, normal, {1, 1}), part.Vertex(t, normal, {1, 0}));
    }
    Commit(part, color, place);
}

void MeshBuilder::AddDrumSlice(const DrumSliceShape& shape, Color roadColor, Color sideColor, const Matrix4& place) {
    const int segments = std::max(1, shape.segments);
    const float outer = shape.radius;
    // Negative thickness counts as 0, and one larger than the radius stops at the axis, which
    // gives a solid sector. The default shape has 127.3239 - 2 = 125.3239 here.
    const float inner = std::max(0.0f, shape.radius - std::max(0.0f, shape.thickness));
    const float hw = shape.width * 0.5f;
    const float a0 = shape.startAngle * kDeg2Rad, a1 = shape.endAngle * kDeg2Rad;
    auto radial = [](float a) { return Vector3{0, std::cos(a), std::sin(a)}; };
    auto at = [&](float x, float r, float a) { return Vector3{x, r * std::cos(a), r * std::sin(a)}; };
    Part part;
    // A strip has a row of two vertices per arc step; `row(angle, t)` adds one and returns its first vertex.
    auto strip = [&](auto&& row) {
        std::uint32_t first = 0;
        for (int k = 0; k <= segments; ++k) {
            float t = static_cast<float>(k) / static_cast<float>(segments);
            std::uint32_t v = row(a0 + (a1 - a0) * t, t);
            if (k == 0) first = v;
            // `v` starts the current row and v - 2 the one before, so `row` must add exactly two
            // vertices and return the first of them.
            if (k > 0) part.Quad(v - 2, v - 1, v + 1, v);
        }
        return first;
    };
    strip([&](float a, float t) {
        std::uint32_t v = part.Vertex(at(-hw, outer, a), radial(a), {0, t}, roadColor);
        part.Vertex(at(hw, outer, a), radial(a), {1, t}, roadColor);
        return v;
    });
    // The inner surface faces the axis, hence the negated radial normal.
    strip([&](float a, float t) {
        std::uint32_t v = part.Vertex(at(-hw, inner, a), -radial(a), {0, t}, sideColor);
        part.Vertex(at(hw, inner, a), -radial(a), {1, t}, sideColor);
        return v;
    });
    // The flat side walls, one strip each at x = -hw and x = +hw, running from the outer to the
    // inner radius.
    for (float side : {-1.0f, 1.0f}) {
        strip([&](float a, float t) {
            std::uint32_t v = part.Vertex(at(side * hw, outer, a), {side, 0, 0}, {t, 0}, sideColor);
            part.Vertex(at(side * hw, inner, a), {side, 0, 0}, {t, 1}, sideColor);
            return v;
        });
    }
    if (shape.endCaps) {
        for (float a : {a0, a1}) {
            Vector3 tangent{0, -std::sin(a), std::cos(a)};
            // The tangent points towards growing angles. When the slice runs upwards, the start
            // cap faces against it and the end cap along it; when endAngle is below startAngle
            // both swap, so the caps still face away from the slice.
            Vector3 normal = (a == a0) == (a1 >= a0) ? -tangent : tangent;
            part.Quad(part.Vertex(at(-hw, outer, a), normal, {0, 0}, sideColor),
                      part.Vertex(at(hw, outer, a), normal, {1, 0}, sideColor),
                      part.Vertex(at(hw, inner, a), normal, {1, 1}, sideColor),
                      part.Vertex(at(-hw, inner, a), normal, {0, 1}, sideColor));
        }
    }
    // Road and side colours are already in the vertices, so white leaves them as they are.
    Commit(part, Color::White(), place);
}

// Cuts off one convex corner at a time until a triangle remains. The unit square 0, 1, 2, 3 gives
// (3, 0, 1) and then (1, 2, 3).
std::vector<std::uint32_t> MeshBuilder::Triangulate(const std::vector<Vector2>& polygon) {
    std::vector<std::uint32_t> out;
    const size_t n = polygon.size();
    if (n < 3 || SelfIntersects(polygon)) return out;
    std::vector<std::uint32_t> ring(n);
    for (size_t i = 0; i < n; ++i) ring[i] = static_cast<std::uint32_t>(i);
    // Only the index ring is reversed, so the result still refers to the caller's points; its
    // triangles come out counter-clockwise for either input direction.
    if (SignedArea(polygon) < 0) std::reverse(ring.begin(), ring.end());
    size_t guard = 0;
    while (ring.size() > 3) {
        // Returning an empty list rather than the triangles found so far lets callers treat the
        // result as all or nothing.
        if (++guard > n * n) return {};
        bool clipped = false;
        for (size_t i = 0; i < ring.size() && !clipped; ++i) {
            std::uint32_t ia = ring[(i + ring.size() - 1) % ring.size()], ib = ring[i], ic = ring[(i + 1) % ring.size()];
            Vector2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
            float turn = Cross2(b - a, c - b);
            if (std::fabs(turn) < 1e-9f) { // collinear: drop the middle point, no triangle
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
            if (turn < 0) continue; // reflex
            bool empty = true;
            for (std::uint32_t j : ring) {
                if (j == ia || j == ib || j == ic) continue;
                Vector2 p = polygon[j];
                // InTriangle accepts the corners themselves, so a point at the same position as a
                // corner would otherwise block the ear.
                if (p == a || p == b || p == c) continue;
                if (InTriangle(p, a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) return {};
    }
    // The last three points may lie on one line, in which case they add no triangle.
    if (std::fabs(Cross2(polygon[ring[1]] - polygon[ring[0]], polygon[ring[2]] - polygon[ring[1]])) >= 1e-9f)
        out.insert(out.end(), {ring[0], ring[1], ring[2]});
    return out;
}

bool MeshBuilder::AddExtrusion(const std::vector<Vector2>& polygon, float depth, Color color, const Matrix4& place) {
    if (polygon.size() < 3 || std::fabs(SignedArea(polygon)) < 1e-8f) {
        Log::Warning("mesh builder: extrusion needs a polygon with area (", polygon.size(), " points given)");
        return false;
    }
    std::vector<Vector2> pts = polygon;
    // Counter-clockwise order is what makes the wall normals below point outward. Triangulate gets
    // this reordered list, so its indices refer to `pts`, not to `polygon`.
    if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
    std::vector<std::uint32_t> tris = Triangulate(pts);
    if (tris.empty()) {
        Log::Warning("mesh builder: extrusion polygon could not be triangulated (self-intersecting?)");
        return false;
    }
    Vector2 lo = pts[0], hi = pts[0];
    for (Vector2 p : pts) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    auto capUv = [&](Vector2 p) {
        // Fits the outline's bounding box to 0..1, with v flipped because uv (0,0) is the
        // top-left. The minimum divisor guards against dividing by a vanishing extent.
        return Vector2{(p.x - lo.x) / std::max(1e-6f, hi.x - lo.x), 1 - (p.y - lo.y) / std::max(1e-6f, hi.y - lo.y)};
    };
    const float hz = depth * 0.5f;
    Part part;
    for (float side : {-1.0f, 1.0f}) {
        auto base = static_cast<std::uint32_t>(part.p.size());
        for (Vector2 p : pts) part.Vertex({p.x, p.y, side * hz}, {0, 0, side}, capUv(p));
        // Both caps use the same triangles; Tri turns them over for the cap whose normal points
        // the other way.
        for (size_t i = 0; i + 2 < tris.size(); i += 3) part.Tri(base + tris[i], base + tris[i + 1], base + tris[i + 2]);
    }
    float perimeter = 0;
    for (size_t i = 0; i < pts.size(); ++i) perimeter += (pts[(i + 1) % pts.size()] - pts[i]).Length();
    float run = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        Vector2 a = pts[i], b = pts[(i + 1) % pts.size()], e = b - a;
        float len = e.Length();
        if (len < 1e-9f) continue;
        Vector3 normal = Vector3{e.y, -e.x, 0} / len; // outward for a counter-clockwise outline
        // u follows the distance walked around the outline, so the texture wraps once without
        // stretching on long edges. On a unit square the second edge covers 0.25 to 0.5.
        float u0 = run / perimeter, u1 = (run + len) / perimeter;
        run += len;
        part.Quad(part.Vertex({a.x, a.y, -hz}, normal, {u0, 1}), part.Vertex({b.x, b.y, -hz}, normal, {u1, 1}),
                  part.Vertex({b.x, b.y, hz}, normal, {u1, 0}), part.Vertex({a.x, a.y, hz}, normal, {u0, 0}));
    }
    Commit(part, color, place);
    return true;
}

void MeshBuilder::AddPlane(Vector2 size, int subdivisions, Color color, const Matrix4& place) {
    const int n = std::max(1, subdivisions);
    Part part;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(n), v = static_cast<float>(j) / static_cast<float>(n);
            // The row with v = 0 lies at +z, the far edge for a viewer looking along +z.
            part.Vertex({(u - 0.5f) * size.x, 0, (0.5f - v) * size.y}, {0, 1, 0}, {u, v});
        }
    const auto row = static_cast<std::uint32_t>(n + 1);
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(n); ++j)
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(n); ++i) {
            // Vertices are stored row by row, n + 1 to a row. With n = 2, cell i = 1, j = 1 starts
            // at 4 and uses 4, 5, 8, 7.
            std::uint32_t a = j * row + i;
            part.Quad(a, a + 1, a + row + 1, a + row);
        }
    Commit(part, color, place);
}

void MeshBuilder::AddQuad(Vector2 size, Color color, const Matrix4& place) {
    const float w = size.x * 0.5f, h = size.y * 0.5f;
    const Vector3 normal{0, 0, -1};
    Part part;
    part.Quad(part.Vertex({-w, -h, 0}, normal, {0, 1}), part.Vertex({-w, h, 0}, normal, {0, 0}),
              part.Vertex({w, h, 0}, normal, {1, 0}), part.Vertex({w, -h, 0}, normal, {1, 1}));
    Commit(part, color, place);
}

void MeshBuilder::AddSphere(const SphereShape& shape, Color color, const Matrix4& place) {
    const int segments = std::max(3, shape.segments), rings = std::max(2, shape.rings);
    const auto row = static_cast<std::uint32_t>(segments + 1);
    Part part;
    for (int j = 0; j <= rings; ++j) {
        float v = static_cast<float>(j) / static_cast<float>(rings);
        float phi = kPi * v;
        // Exact poles, so the first and last rows collapse to one point each.
        float y = j == 0 ? 1.0f : j == rings ? -1.0f : std::cos(phi);
        float ringRadius = (j == 0 || j == rings) ? 0.0f : std::sin(phi);
        for (int i = 0; i <= segments; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(segments);
            float a = kTwoPi * u;
            Vector3 n{ringRadius * std::cos(a), y, ringRadius * std::sin(a)};
            // On a unit sphere the position is also the normal, so the radius scales only the
            // position.
            part.Vertex(n * shape.radius, n, {u, v});
        }
    }
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(rings); ++j)
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
            // Next to a pole one edge of the cell has no length, so a single triangle fills it and
            // a quad would add an empty one. The defaults, 12 segments and 8 rings, give 12 * (2 +
            // 6 * 2) = 168 triangles.
            std::uint32_t a = j * row + i, b = a + 1, c = a + row + 1, d = a + row;
            if (j == 0)
                part.Tri(a, c, d);
            else if (j + 1 == static_cast<std::uint32_t>(rings))
                part.Tri(a, b, d);
            else
                part.Quad(a, b, c, d);
        }
    Commit(part, color, place);
}

void MeshBuilder::AddMesh(const Mesh& mesh, const Matrix4& place, Color tint) {
    std::string why;
    // Commit reads every attribute array by position index and trusts the triangle indices, so
    // mismatched sizes or indices out of range must be stopped here.
    if (!mesh.Validate(&why)) {
        Log::Warning("mesh builder: mesh '", mesh.name, "' not added: ", why);
        return;
    }
    const size_t n = mesh.Positions().size();
    Part part;
    part.p = mesh.Positions();
    if (mesh.Normals().empty()) {
        // The source is const, so its missing normals are computed on a temporary mesh that needs
        // just positions and indices.
        Mesh copy;
        copy.SetPositions(mesh.Positions());
        copy.SetIndices(mesh.Indices());
        copy.RecalculateNormals();
        part.n = copy.Normals();
    } else {
        part.n = mesh.Normals();
    }
    // Missing colours and uvs are filled in for every vertex, as the merged arrays must stay
    // equally long.
    part.c = mesh.Colors().empty() ? std::vector<Color>(n, Color::White()) : mesh.Colors();
    part.uv = mesh.Uvs().empty() ? std::vector<Vector2>(n, Vector2{}) : mesh.Uvs();
    part.idx = mesh.Indices(); // keeps the source's winding as it is
    Commit(part, tint, place);
}

// Empties all arrays together, so the next part starts at index 0. Meshes built earlier hold their
// own copies.
void MeshBuilder::Clear() {
    m_positions.clear();
    m_normals.clear();
    m_colors.clear();
    m_uvs.clear();
    m_indices.clear();
}

Mesh MeshBuilder::Build() const {
    Mesh mesh;
    mesh.SetPositions(m_positions);
    mesh.SetNormals(m_normals);
    mesh.SetColors(m_colors);
    mesh.SetUvs(m_uvs);
    mesh.SetIndices(m_indices);
    return mesh;
}

} // namespace engine
