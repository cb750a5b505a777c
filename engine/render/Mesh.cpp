/*
 * Holds a mesh's vertex arrays and triangle indices, with a bounding box computed on demand. The
 * setters, the Edit methods and Clear each call Touch(). Array lengths may disagree between setter
 * calls; Validate is the check to run once they are all in place. GPU copies are given up through
 * one process-wide releaser callback, which the destructor calls.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <limits>

namespace engine {

namespace {
std::function<void(const Mesh&)>& Releaser() {
    static std::function<void(const Mesh&)> releaser;
    return releaser;
}
} // namespace

// The counter is atomic and shared by all meshes, so no two calls get the same number, even across
// threads; the first is 1, not 0.
std::uint64_t Mesh::NextVersion() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

Mesh::~Mesh() {
    if (m_gpu.buffers.vao && Releaser()) Releaser()(*this);
}

void Mesh::SetGpuReleaser(std::function<void(const Mesh&)> releaser) { Releaser() = std::move(releaser); }

void Mesh::SetPositions(std::vector<Vector3> positions) {
    m_positions = std::move(positions);
    Touch();
}
void Mesh::SetNormals(std::vector<Vector3> normals) {
    m_normals = std::move(normals);
    Touch();
}
void Mesh::SetColors(std::vector<Color> colors) {
    m_colors = std::move(colors);
    Touch();
}
void Mesh::SetUvs(std::vector<Vector2> uvs) {
    m_uvs = std::move(uvs);
    Touch();
}
void Mesh::SetIndices(std::vector<std::uint32_t> indices) {
    m_indices = std::move(indices);
    Touch();
}
// Touch() runs as the reference is handed out, not when it is written through, so fetch it anew
// for each round of edits.
std::vector<Vector3>& Mesh::EditPositions() {
    Touch();
    return m_positions;
}
std::vector<Vector3>& Mesh::EditNormals() {
    Touch();
    return m_normals;
}
std::vector<Color>& Mesh::EditColors() {
    Touch();
    return m_colors;
}
std::vector<Vector2>& Mesh::EditUvs() {
    Touch();
    return m_uvs;
}
std::vector<std::uint32_t>& Mesh::EditIndices() {
    Touch();
    return m_indices;
}

void Mesh::Clear() {
    m_positions.clear();
    m_normals.clear();
    m_colors.clear();
    m_uvs.clear();
    m_indices.clear();
    Touch();
}

Bounds Mesh::GetBounds() const {
    if (!m_boundsDirty) return m_bounds;
    m_boundsDirty = false;
    // Without this an empty mesh would get the inverted start values below as its box.
    if (m_positions.empty()) return m_bounds = {};
    constexpr float kMax = std::numeric_limits<float>::max();
    Vector3 lo{kMax, kMax, kMax}, hi{-kMax, -kMax, -kMax};
    for (Vector3 p : m_positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    return m_bounds = Bounds::FromMinMax(lo, hi);
}

// Vertices shared by triangles get a blended normal; ones duplicated at the same position stay
// apart and keep a hard edge. Triangles with an index out of range are skipped.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(m_positions.size());
    for (size_t i = 0; i + 2 < m_indices.size(); i += 3) {
        std::uint32_t a = m_indices[i], b = m_indices[i + 1], c = m_indices[i + 2];
        if (a >= m_positions.size() || b >= m_positions.size() || c >= m_positions.size()) continue;
        // Unnormalised: its length is twice the triangle's area, which weights the mean.
        Vector3 n = Vector3::Cross(m_positions[b] - m_positions[a], m_positions[c] - m_positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    // Unused vertices, and those whose triangles have no area or cancel out, sum to zero, which
    // has no direction to normalise.
    for (Vector3& n : normals) n = n.SqrLength() > 0 ? n.Normalized() : Vector3::Up();
    SetNormals(std::move(normals));
}

// An empty normal, colour or uv array counts as absent and passes. `why` may be null and is
// written only on failure. With 3 positions, index 3 fails.
bool Mesh::Validate(std::string* why) const {
    auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    const size_t n = m_positions.size();
    if (!m_normals.empty() && m_normals.size() != n) return fail("normal count differs from position count");
    if (!m_colors.empty() && m_colors.size() != n) return fail("colour count differs from position count");
    if (!m_uvs.empty() && m_uvs.size() != n) return fail("uv count differs from position count");
    if (m_indices.size() % 3 != 0) return fail("index count is not a multiple of 3");
    for (std::uint32_t i : m_indices)
        if (i >= n) return fail("index out of range");
    return true;
}

} // namespace engine
