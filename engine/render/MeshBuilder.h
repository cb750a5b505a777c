// Procedural meshes for content builders: boxes, cylinders, wedges, drum slices,
// extruded polygons, planes, quads and low-poly spheres, each with per-vertex colour
// and uvs, placed by a matrix and merged into one mesh to keep draw calls low.
// Shapes are centred on their local origin unless said otherwise; see Mesh.h for
// the winding and uv conventions every shape follows.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Mesh.h"

namespace engine {

// Around the y axis, from y = -height/2 to +height/2.
struct CylinderShape {
    float radius = 0.5f;
    float height = 1;
    int segments = 16;
    bool caps = true;
};

// A sector of a thick cylinder shell around the x axis (the track drum). Angle 0 is
// the top (+y); angles grow towards +z. The road is the outer surface: u runs across
// the width (-x to +x), v along the arc (start to end).
struct DrumSliceShape {
    float radius = 127.3239f; // outer radius: 800 units of road around
    float thickness = 2;
    float width = 10;         // along x, centred
    float startAngle = 0;     // degrees
    float endAngle = 22.5f;
    int segments = 8;         // along the arc
    bool endCaps = true;      // the flat faces at both angles
};

// Latitude rings by longitude segments, poles on the y axis.
struct SphereShape {
    float radius = 0.5f;
    int segments = 12;
    int rings = 8;
};

class MeshBuilder {
public:
    // Every Add* places its part by `place` (normals by its inverse transpose;
    // mirroring matrices keep faces outward) and colours its vertices with `color`.

    // Flat-shaded, 24 vertices.
    void AddBox(Vector3 center, Vector3 size, Color color, const Matrix4& place = {});
    // Smooth sides; the seam vertex is doubled for uvs; caps are flat fans.
    void AddCylinder(const CylinderShape& shape, Color color, const Matrix4& place = {});
    // A ramp: x across, floor at y = 0, rising from nothing at z = -length/2 to
    // `size.y` at z = +length/2, where a vertical back face closes it.
    void AddWedge(Vector3 size, Color color, const Matrix4& place = {});
    // Road (outer surface) in `roadColor`, every other face in `sideColor`.
    void AddDrumSlice(const DrumSliceShape& shape, Color roadColor, Color sideColor, const Matrix4& place = {});
    // A simple polygon in the xy plane (either winding) extruded from z = -depth/2
    // to +depth/2, caps included. False (and nothing added) when it has fewer than
    // three points, no area, or cannot be triangulated (self-intersecting).
    [[nodiscard]] bool AddExtrusion(const std::vector<Vector2>& polygon, float depth, Color color,
                                    const Matrix4& place = {});
    // In the xz plane facing +y, `subdivisions` cells per side.
    void AddPlane(Vector2 size, int subdivisions, Color color, const Matrix4& place = {});
    // In the xy plane facing -z (towards a camera looking along +z).
    void AddQuad(Vector2 size, Color color, const Matrix4& place = {});
    void AddSphere(const SphereShape& shape, Color color, const Matrix4& place = {});
    // Another mesh, its colours multiplied by `tint`; missing normals are recomputed.
    void AddMesh(const Mesh& mesh, const Matrix4& place = {}, Color tint = Color::White());

    int VertexCount() const { return static_cast<int>(m_positions.size()); }
    int TriangleCount() const { return static_cast<int>(m_indices.size() / 3); }
    void Clear();

    Mesh Build() const;
    std::shared_ptr<Mesh> BuildShared() const { return std::make_shared<Mesh>(Build()); }

    // Triangles of a simple polygon as index triples into it (ear clipping); empty
    // for fewer than three points or a self-intersecting outline.
    static std::vector<std::uint32_t> Triangulate(const std::vector<Vector2>& polygon);

private:
    struct Part;
    void Commit(const Part& part, Color color, const Matrix4& place);

    std::vector<Vector3> m_positions;
    std::vector<Vector3> m_normals;
    std::vector<Color> m_colors;
    std::vector<Vector2> m_uvs;
    std::vector<std::uint32_t> m_indices;
};

} // namespace engine
