// The 3x3 matrix that carries normals under a 4x4 placement (inverse transpose of
// its linear part), so non-uniform scale keeps normals perpendicular to surfaces.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct Matrix3 {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}; // m[column][row], as GL expects
    Vector3 Multiply(Vector3 v) const {
        return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
                m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
    }
    const float* Data() const { return &m[0][0]; }
};

// Determinant of the linear part; negative when the matrix mirrors (flips winding).
inline float LinearDeterminant(const Matrix4& a) {
    const auto& m = a.m;
    return m[0][0] * (m[1][1] * m[2][2] - m[2][1] * m[1][2]) - m[1][0] * (m[0][1] * m[2][2] - m[2][1] * m[0][2]) +
           m[2][0] * (m[0][1] * m[1][2] - m[1][1] * m[0][2]);
}

inline Matrix3 NormalMatrix(const Matrix4& a) {
    const auto& m = a.m;
    float det = LinearDeterminant(a);
    Matrix3 r;
    if (std::fabs(det) < 1e-20f) return r;
    float inv = 1.0f / det;
    // Inverse transpose = cofactor matrix / determinant.
    r.m[0][0] = (m[1][1] * m[2][2] - m[2][1] * m[1][2]) * inv;
    r.m[0][1] = (m[2][0] * m[1][2] - m[1][0] * m[2][2]) * inv;
    r.m[0][2] = (m[1][0] * m[2][1] - m[2][0] * m[1][1]) * inv;
    r.m[1][0] = (m[2][1] * m[0][2] - m[0][1] * m[2][2]) * inv;
    r.m[1][1] = (m[0][0] * m[2][2] - m[2][0] * m[0][2]) * inv;
    r.m[1][2] = (m[2][0] * m[0][1] - m[0][0] * m[2][1]) * inv;
    r.m[2][0] = (m[0][1] * m[1][2] - m[1][1] * m[0][2]) * inv;
    r.m[2][1] = (m[1][0] * m[0][2] - m[0][0] * m[1][2]) * inv;
    r.m[2][2] = (m[0][0] * m[1][1] - m[1][0] * m[0][1]) * inv;
    return r;
}

} // namespace engine
