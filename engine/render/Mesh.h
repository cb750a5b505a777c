// Triangle geometry: positions, normals, colours, uvs and indices, with its bounds.
// Like textures, the GPU copy is made lazily by the renderer whenever the data changed,
// so meshes are built and checked headless. Conventions: front faces wind clockwise
// seen from the front (the face normal is Cross(b - a, c - a)); uv (0,0) is the
// texture's top-left, as for UI quads. See MeshBuilder for ready-made shapes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/Color.h"

namespace engine {

// Chosen from the vertex count when the mesh is uploaded.
enum class IndexFormat { UInt16, UInt32 };

class Mesh {
public:
    Mesh() = default;

    std::string name;

    const std::vector<Vector3>& Positions() const { return m_positions; }
    const std::vector<Vector3>& Normals() const { return m_normals; }
    const std::vector<Color>& Colors() const { return m_colors; }
    const std::vector<Vector2>& Uvs() const { return m_uvs; }
    const std::vector<std::uint32_t>& Indices() const { return m_indices; }

    // Attribute arrays are either empty or one entry per position.
    void SetPositions(std::vector<Vector3> positions);
    void SetNormals(std::vector<Vector3> normals);
    void SetColors(std::vector<Color> colors);
    void SetUvs(std::vector<Vector2> uvs);
    // Three per triangle.
    void SetIndices(std::vector<std::uint32_t> indices);
    // In-place edits; each call counts as a change (re-upload, bounds recomputed).
    std::vector<Vector3>& EditPositions();
    std::vector<Vector3>& EditNormals();
    std::vector<Color>& EditColors();
    std::vector<Vector2>& EditUvs();
    std::vector<std::uint32_t>& EditIndices();
    void Clear();

    int VertexCount() const { return static_cast<int>(m_positions.size()); }
    int TriangleCount() const { return static_cast<int>(m_indices.size() / 3); }
    IndexFormat GetIndexFormat() const {
        return m_positions.size() <= 65536 ? IndexFormat::UInt16 : IndexFormat::UInt32;
    }
    Bounds GetBounds() const;

    // Smooth normals: each vertex gets the area-weighted mean of the faces that
    // index it, so shapes with split vertices stay faceted.
    void RecalculateNormals();
    // False (with the reason) when arrays disagree in size or an index is out of range.
    [[nodiscard]] bool Validate(std::string* why = nullptr) const;

    // Bumped on every change; the renderer re-uploads when its copy is older.
    std::uint64_t Version() const { return m_version; }

    // Renderer side: GL names of the GPU copy and the data version they hold.
    // Copies of a mesh start without a GPU copy of their own.
    struct GpuBuffers {
        unsigned vao = 0, vbo = 0, ibo = 0;
        std::uint64_t version = 0;
        IndexFormat indexFormat = IndexFormat::UInt16;
    };
    const GpuBuffers& Gpu() const { return m_gpu.buffers; }
    void SetGpu(const GpuBuffers& buffers) const { m_gpu.buffers = buffers; }
    // Installed by the renderer while its context lives, to free GPU copies.
    static void SetGpuReleaser(std::function<void(const Mesh&)> releaser);
    ~Mesh();

private:
    struct GpuSlot {
        GpuBuffers buffers;
        GpuSlot() = default;
        GpuSlot(const GpuSlot&) {}
        GpuSlot& operator=(const GpuSlot&) { return *this; } // keeps its own names; the version check re-uploads
    };
    // Versions come from one counter for all meshes, so a mesh assigned another's
    // data never matches the version its own GPU copy holds.
    static std::uint64_t NextVersion();
    void Touch() {
        m_version = NextVersion();
        m_boundsDirty = true;
    }

    std::vector<Vector3> m_positions;
    std::vector<Vector3> m_normals;
    std::vector<Color> m_colors;
    std::vector<Vector2> m_uvs;
    std::vector<std::uint32_t> m_indices;
    std::uint64_t m_version = NextVersion();
    mutable Bounds m_bounds;
    mutable bool m_boundsDirty = true;
    mutable GpuSlot m_gpu;
};

} // namespace engine
