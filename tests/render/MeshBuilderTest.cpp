// Procedural meshes: consistent data, outward faces, the documented sizes and counts.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"

using namespace engine;

namespace {

// Checks generated geometry in two ways. A table of ShapeCase entries feeds one parameterised
// test, which builds each shape and applies the same rules to all: valid arrays, unit normals, uvs
// within 0 to 1 and triangles wound to match their normals. Separate tests then pin exact counts,
// sizes and colours for particular shapes, polygon triangulation and merging. The last group works
// on Mesh directly: recalculated normals, the reasons Validate gives, and the version number that
// tells whether a GPU copy is current. No GL context is needed, since the only GPU handles here
// are made-up numbers.
struct ShapeCase {
    const char* name;
    std::function<void(MeshBuilder&)> build;
    std::optional<Vector3> inside; // closed convex shapes: a point within, which every face points away from
};
// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, HaveValidDataUnitNormalsAndFacesWoundTowardTheirNormals) {
    MeshBuilder b;
    GetParam().build(b);
    Mesh mesh = b.Build();
    std::string why;
    // Must stop the test on failure: the loops below index the arrays without checks and step by
    // three, which is sound only for a mesh that passed.
    ASSERT_TRUE(mesh.Validate(&why)) << why;
    ASSERT_GT(mesh.TriangleCount(), 0);
    ASSERT_EQ(mesh.Normals().size(), mesh.Positions().size());
    ASSERT_EQ(mesh.Colors().size(), mesh.Positions().size());
    ASSERT_EQ(mesh.Uvs().size(), mesh.Positions().size());
    for (Vector3 n : mesh.Normals()) EXPECT_NEAR(n.Length(), 1, 1e-4f);
    for (Vector2 uv : mesh.Uvs()) {
        EXPECT_GE(uv.x, -1e-5f);
        EXPECT_LE(uv.x, 1 + 1e-5f);
        EXPECT_GE(uv.y, -1e-5f);
        EXPECT_LE(uv.y, 1 + 1e-5f);
    }
    const Vector3 centre = GetParam().inside.value_or(Vector3{});
    const auto& p = mesh.Positions();
    const auto& n = mesh.Normals();
    const auto& idx = mesh.Indices();
    int wrong = 0, inward = 0;
    for (size_t i = 0; i < idx.size(); i += 3) {
        Vector3 a = p[idx[i]], bb = p[idx[i + 1]], c = p[idx[i + 2]];
        // For (0,0,0), (0,1,0), (1,0,0) this is (0,0,-1), so a triangle that looks clockwise from
        // -z faces -z.
        Vector3 face = Vector3::Cross(bb - a, c - a); // clockwise from the front: the front normal
        // The cross product's length is twice the area, so this skips slivers below about 5e-7,
        // whose direction is mostly rounding error.
        if (face.SqrLength() < 1e-12f) continue;
        // Summing the three corner normals suits smooth shapes, where no single corner normal
        // equals that of the flat face. A zero dot product counts as wrong too.
        if (Vector3::Dot(face, n[idx[i]] + n[idx[i + 1]] + n[idx[i + 2]]) <= 0) ++wrong;
        // A face of a convex shape points away from every inner point, so the vector from that
        // point to the face's middle must agree with the face normal. Concave and open shapes give
        // no point and skip this.
        if (GetParam().inside && Vector3::Dot(face, (a + bb + c) / 3 - centre) <= 0) ++inward;
    }
    EXPECT_EQ(wrong, 0) << "triangles wound against their normals";
    EXPECT_EQ(inward, 0) << "faces of a closed shape pointing inwards";
    if (GetParam().inside) {
        EXPECT_TRUE(mesh.GetBounds().Contains(centre));
    }
}

// One negative scale makes the determinant -1 * 2 * 0.5 = -1, which turns every triangle's winding
// around; the builder has to reverse the index order to keep faces outward. The uneven scale also
// means normals cannot simply be transformed like positions.
Matrix4 Mirror() { return Matrix4::TRS({1, 2, 3}, Quaternion::Euler(10, 30, 0), {-1, 2, 0.5f}); }

// Each name becomes part of a test name, so it must be unique and hold only letters, digits and
// underscores. An inside point for a mirrored shape goes through the same matrix as the shape.
INSTANTIATE_TEST_SUITE_P(
    All, Shapes,
    ::testing::Values(
        ShapeCase{"Box", [](MeshBuilder& b) { b.AddBox({1, 2, 3}, {2, 1, 4}, Color::Red()); }, Vector3{1, 2, 3}},
        ShapeCase{"MirroredBox", [](MeshBuilder& b) { b.AddBox({}, {1, 1, 1}, Color::Red(), Mirror()); }, Mirror().MultiplyPoint({})},
        ShapeCase{"Cylinder", [](MeshBuilder& b) { b.AddCylinder({.radius = 0.5f, .height = 2, .segments = 9}, Color::Red()); }, Vector3{}},
        ShapeCase{"OpenCylinder", [](MeshBuilder& b) { b.AddCylinder({.segments = 5, .caps = false}, Color::Red()); }, std::nullopt},
        ShapeCase{"Wedge", [](MeshBuilder& b) { b.AddWedge({2, 1, 3}, Color::Red()); }, Vector3{0, 1.0f / 3, 0.5f}},
        ShapeCase{"MirroredWedge", [](MeshBuilder& b) { b.AddWedge({2, 1, 3}, Color::Red(), Mirror()); },
                  Mirror().MultiplyPoint({0, 1.0f / 3, 0.5f})},
        ShapeCase{"DrumSlice", [](MeshBuilder& b) { b.AddDrumSlice({}, Color::Gray(), Color::Red()); }, std::nullopt},
        ShapeCase{"ReversedDrumSlice",
                  [](MeshBuilder& b) { b.AddDrumSlice({.startAngle = 40, .endAngle = 10}, Color::Gray(), Color::Red()); }, std::nullopt},
        ShapeCase{"ConcaveExtrusion",
                  [](MeshBuilder& b) {
                      // A failed ASSERT leaves only this lambda; the test body goes on with
                      // whatever the builder holds.
                      ASSERT_TRUE(b.AddExtrusion({{0, 0}, {2, 0}, {2, 2}, {1, 2}, {1, 1}, {0, 1}}, 0.5f, Color::Red()));
                  },
                  std::nullopt},
        ShapeCase{"ClockwiseExtrusion",
                  [](MeshBuilder& b) { ASSERT_TRUE(b.AddExtrusion({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1, Color::Red())); },
                  Vector3{0.5f, 0.5f, 0}},
        ShapeCase{"Plane", [](MeshBuilder& b) { b.AddPlane({3, 2}, 4, Color::Red()); }, std::nullopt},
        ShapeCase{"Quad", [](MeshBuilder& b) { b.AddQuad({1, 2}, Color::Red()); }, std::nullopt},
        ShapeCase{"Sphere", [](MeshBuilder& b) { b.AddSphere({.radius = 2, .segments = 7, .rings = 5}, Color::Red()); }, Vector3{}},
        ShapeCase{"Merged",
                  [](MeshBuilder& b) {
                      // The same part is added twice, the second time mirrored, so AddMesh has to
                      // handle both windings. Building it twice also relies on Build leaving the
                      // builder's contents in place.
                      MeshBuilder part;
                      part.AddSphere({}, Color::Red());
                      b.AddMesh(part.Build(), Matrix4::TRS({0, 1, 0}, Quaternion::Euler(0, 45, 0), {2, 2, 2}));
                      b.AddMesh(part.Build(), Mirror());
                  },
                  std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshBuilderShapes, BoxBoundsAreItsCentreAndSizeAndPlacementMovesThem) {
    MeshBuilder b;
    b.AddBox({1, 2, 3}, {2, 4, 6}, Color::Red());
    Bounds local = b.Build().GetBounds();
    // Six faces with four corners of their own make 24, since a corner shared between faces could
    // not hold three different normals. Two triangles per face make 12.
    EXPECT_EQ(b.VertexCount(), 24);
    EXPECT_EQ(b.TriangleCount(), 12);
    EXPECT_NEAR(local.center.y, 2, 1e-5f);
    EXPECT_NEAR(local.Size().z, 6, 1e-5f);
    MeshBuilder placed;
    placed.AddBox({}, {2, 4, 6}, Color::Red(), Matrix4::TRS({10, 0, 0}, Quaternion::Euler(0, 90, 0), {1, 1, 1}));
    Bounds world = placed.Build().GetBounds();
    EXPECT_NEAR(world.center.x, 10, 1e-4f);
    EXPECT_NEAR(world.Size().x, 6, 1e-4f) << "a quarter turn swaps x and z";
    EXPECT_NEAR(world.Size().z, 2, 1e-4f);
}

TEST(MeshBuilderShapes, CylinderHasTwoSideRowsWithADoubledSeamAndAFanPerCap) {
    for (int segments : {3, 8, 24}) {
        MeshBuilder closed, open;
        closed.AddCylinder({.radius = 0.5f, .height = 2, .segments = segments}, Color::Red());
        open.AddCylinder({.segments = segments, .caps = false}, Color::Red());
        // The first and last columns lie at the same place but are separate vertices, so uvs need
        // not wrap. With 8 segments that is 2 * 9 = 18; each cap adds a centre and 8 rim vertices,
        // giving 36 in all, and 16 side plus 16 cap triangles.
        EXPECT_EQ(open.VertexCount(), 2 * (segments + 1));
        EXPECT_EQ(closed.VertexCount(), 2 * (segments + 1) + 2 * (segments + 1));
        EXPECT_EQ(closed.TriangleCount(), 2 * segments + 2 * segments);
        const Mesh mesh = closed.Build();
        for (Vector3 p : mesh.Positions()) {
            // A height of 2 centred on the origin puts every vertex at y = 1 or y = -1, cap
            // centres included.
            EXPECT_NEAR(std::fabs(p.y), 1, 1e-5f);
            EXPECT_LE(std::hypot(p.x, p.z), 0.5f + 1e-5f);
        }
    }
}

TEST(MeshBuilderShapes, DrumSliceRoadLiesOnTheDrumRadiusBetweenItsAngles) {
    DrumSliceShape shape; // the track: radius 127.3239, a 22.5 degree slice
    shape.startAngle = 45;
    shape.endAngle = 67.5f;
    MeshBuilder b;
    b.AddDrumSlice(shape, Color::Gray(), Color::Red());
    Mesh mesh = b.Build();
    int road = 0, underside = 0;
    for (size_t i = 0; i < mesh.Positions().size(); ++i) {
        Vector3 p = mesh.Positions()[i], n = mesh.Normals()[i];
        // The drum's axis is x, so the radius is measured in the y-z plane. The angle starts at +y
        // and turns toward +z: a point with y equal to z is at 45 degrees.
        float r = std::hypot(p.y, p.z);
        Vector3 radial = Vector3{0, p.y, p.z} / r;
        float angle = std::atan2(p.z, p.y) * kRad2Deg;
        EXPECT_GE(angle, 45 - 1e-3f);
        EXPECT_LE(angle, 67.5f + 1e-3f);
        EXPECT_LE(std::fabs(p.x), shape.width / 2 + 1e-4f);
        // Sorts vertices by their normal: within about 2.6 degrees of straight outward is road,
        // straight inward is underside, and the rest belong to the sides and ends, which may lie
        // anywhere between the two radii.
        if (Vector3::Dot(n, radial) > 0.999f) {
            ++road;
            EXPECT_NEAR(r, shape.radius, 1e-3f);
            EXPECT_EQ(mesh.Colors()[i], Color::Gray());
        } else if (Vector3::Dot(n, radial) < -0.999f) {
            ++underside;
            EXPECT_NEAR(r, shape.radius - shape.thickness, 1e-3f);
        } else {
            EXPECT_GE(r, shape.radius - shape.thickness - 1e-3f);
            EXPECT_LE(r, shape.radius + 1e-3f);
        }
    }
    // One vertex at each edge of the road for every row, and a slice of n segments has n + 1 rows.
    // The count also catches road vertices whose normals strayed into another branch.
    EXPECT_EQ(road, 2 * (shape.segments + 1));
    EXPECT_EQ(underside, 2 * (shape.segments + 1));
}

TEST(MeshBuilderShapes, ExtrusionCapsCoverThePolygonExactly) {
    // A concave L: ear clipping must not cut across the notch.
    const std::vector<Vector2> outline{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
    for (bool reversed : {false, true}) {
        std::vector<Vector2> poly = outline;
        if (reversed) std::reverse(poly.begin(), poly.end());
        std::vector<std::uint32_t> tris = MeshBuilder::Triangulate(poly);
        // A simple polygon of n points always splits into n - 2 triangles: 6 points give 4
        // triangles, 12 indices.
        ASSERT_EQ(tris.size(), 3 * (poly.size() - 2));
        float area = 0;
        for (size_t i = 0; i < tris.size(); i += 3) {
            Vector2 a = poly[tris[i]], b = poly[tris[i + 1]], c = poly[tris[i + 2]];
            // The L covers 3 * 1 + 1 * 2 = 5. Absolute areas cannot cancel out, so an overlap or a
            // triangle across the notch pushes the sum above 5; (3,1), (1,1), (1,3) alone would
            // add 2.
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
        }
        EXPECT_NEAR(area, 5, 1e-4f);
    }
}

TEST(MeshBuilderShapes, BadExtrusionsAddNothingAndSayWhy) {
    // The first three can be refused by point count or net area. The last has a net area of 6, so
    // only finding its crossing edges rules it out: the edge from (4,4) to (1,-1) cuts the bottom
    // edge at x = 1.6.
    const std::vector<std::vector<Vector2>> bad{
        {{0, 0}, {1, 0}},                   // too few points
        {{0, 0}, {1, 0}, {2, 0}},           // no area
        {{0, 0}, {2, 2}, {2, 0}, {0, 2}},   // self-intersecting bow tie (zero net area)
        {{0, 0}, {4, 0}, {4, 4}, {1, -1}, {0, 4}}, // self-intersecting
    };
    for (const auto& poly : bad) {
        MeshBuilder b;
        LogCapture log;
        EXPECT_FALSE(b.AddExtrusion(poly, 1, Color::Red())) << poly.size() << " points";
        // A refused outline must leave no half-built geometry behind, because the builder may
        // already hold other parts.
        EXPECT_EQ(b.VertexCount(), 0);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "extrusion"));
    }
}

TEST(MeshBuilderMerge, PartsKeepTheirColoursAndTintsMultiply) {
    MeshBuilder part;
    part.AddBox({}, {1, 1, 1}, {1, 0.5f, 1, 1});
    Mesh box = part.Build();
    MeshBuilder b;
    b.AddMesh(box, Matrix4::TRS({5, 0, 0}, {}, {1, 1, 1}), {0.5f, 1, 1, 1});
    b.AddQuad({1, 1}, Color::Green());
    Mesh merged = b.Build();
    ASSERT_EQ(merged.VertexCount(), 28);
    // The tint multiplies per channel: (1, 0.5, 1) by (0.5, 1, 1) is (0.5, 0.5, 1). The box fills
    // vertices 0 to 23, so the quad starts at 24.
    EXPECT_EQ(merged.Colors()[0], Color(0.5f, 0.5f, 1, 1));
    EXPECT_EQ(merged.Colors()[24], Color::Green());
    EXPECT_NEAR(merged.Positions()[0].x, 5 - 0.5f, 1e-5f);
    // The box uses 12 * 3 = 36 indices; those after it must be shifted by its 24 vertices or the
    // quad would draw with box corners.
    for (size_t i = 36; i < merged.Indices().size(); ++i) EXPECT_GE(merged.Indices()[i], 24u) << "quad indices rebased";
}

TEST(MeshData, RecalculatedNormalsAverageSharedVerticesAndFollowTheWinding) {
    Mesh mesh;
    // Two triangles folded 90 degrees along the shared edge (0,0,0)-(0,1,0).
    mesh.SetPositions({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}});
    // The first triangle faces -z and the second -x. Vertices 0 and 1 belong to both, so their
    // normal is (-1, 0, -1) scaled to length one, about -0.707 on each axis. The triangles are
    // equal in area, so weighting by area would give the same.
    mesh.SetIndices({0, 1, 2, 0, 3, 1});
    mesh.RecalculateNormals();
    const auto& n = mesh.Normals();
    EXPECT_NEAR(n[2].z, -1, 1e-5f) << "clockwise seen from -z faces -z";
    EXPECT_NEAR(n[3].x, -1, 1e-5f);
    EXPECT_NEAR(n[0].x, -std::sqrt(0.5f), 1e-5f) << "shared vertices take the mean";
    EXPECT_NEAR(n[0].z, -std::sqrt(0.5f), 1e-5f);
}

TEST(MeshData, ValidateNamesWhatIsInconsistent) {
    struct Case {
        const char* name;
        std::function<void(Mesh&)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"normals", [](Mesh& m) { m.SetNormals({{0, 1, 0}}); }, "normal"},
        {"colours", [](Mesh& m) { m.SetColors({Color::Red(), Color::Red()}); }, "colour"},
        {"uvs", [](Mesh& m) { m.SetUvs({{0, 0}}); }, "uv"},
        {"partial triangle", [](Mesh& m) { m.SetIndices({0, 1, 2, 0}); }, "multiple of 3"},
        {"index", [](Mesh& m) { m.SetIndices({0, 1, 3}); }, "out of range"},
    };
    for (const Case& c : cases) {
        Mesh m;
        m.SetPositions({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
        m.SetIndices({0, 1, 2});
        // Shows the mesh was valid before the one change, so the failure below can only come from
        // spoil.
        ASSERT_TRUE(m.Validate());
        c.spoil(m);
        std::string why;
        EXPECT_FALSE(m.Validate(&why)) << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    }
}

TEST(MeshData, EveryChangeGivesAVersionNoOtherMeshHas) {
    MeshBuilder b;
    b.AddQuad({1, 1}, Color::Red());
    Mesh a = b.Build(), c = b.Build();
    std::uint64_t before = a.Version();
    // Asking for writable data has to change the version, or an edit made through the reference
    // would never be uploaded.
    a.EditColors()[0] = Color::Blue();
    EXPECT_NE(a.Version(), before);
    EXPECT_NE(a.Version(), c.Version());
    // Made-up handles stand for a finished upload of a's present data; no GL call is involved.
    Mesh::GpuBuffers uploaded{1, 2, 3, a.Version()};
    a.SetGpu(uploaded);
    // Assignment replaces the data but keeps a's own buffers, so the version must differ from the
    // one recorded with them. Otherwise the old geometry would pass for current.
    a = c; // takes c's data: must not look like what a's own GPU copy holds
    EXPECT_NE(a.Version(), a.Gpu().version);
    EXPECT_EQ(a.Gpu().vao, 1u);
    Mesh copy = a;
    EXPECT_EQ(copy.Gpu().vao, 0u) << "copies start without a GPU copy";
    // Drops the made-up handles so that a is not destroyed while holding names GL never gave out.
    a.SetGpu({});
}

} // namespace
