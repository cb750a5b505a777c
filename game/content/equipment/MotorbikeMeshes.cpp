#include "game/content/equipment/MotorbikeMeshes.h"

#include <array>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"

namespace game {

namespace {

using namespace engine;
using Role = MotorbikeBodyDesign::Role;
using Spokes = MotorbikeWheelDesign::Spokes;

constexpr float kPi = 3.14159265f;
constexpr int kRingSegments = 16;

Vector3 OnWheel(float radius, float x, float angle) { return {x, radius * std::cos(angle), radius * std::sin(angle)}; }

// Sweeps an open outline of (radius, x) points once around the x axis. Each
// outline edge gets its own vertices, so the ring is smooth around but keeps
// its corners; faces point away from `inside`, a point within the cross-section.
Mesh Lathe(const std::vector<Vector2>& outline, const std::vector<Color>& edgeColors, Vector2 inside) {
    std::vector<Vector3> positions;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;
    for (size_t e = 0; e + 1 < outline.size(); ++e) {
        const auto base = static_cast<std::uint32_t>(positions.size());
        for (int j = 0; j < kRingSegments; ++j) {
            const float angle = 2 * kPi * j / kRingSegments;
            for (size_t k : {e, e + 1}) {
                positions.push_back(OnWheel(outline[k].x, outline[k].y, angle));
                colors.push_back(edgeColors[e]);
            }
        }
        for (int j = 0; j < kRingSegments; ++j) {
            const std::uint32_t a = base + 2 * j, b = a + 1;
            const std::uint32_t c = base + 2 * ((j + 1) % kRingSegments), d = c + 1;
            for (std::array<std::uint32_t, 3> t : {std::array<std::uint32_t, 3>{a, c, b}, {b, c, d}}) {
                const Vector3 p0 = positions[t[0]], p1 = positions[t[1]], p2 = positions[t[2]];
                const Vector3 mid = (p0 + p1 + p2) * (1.0f / 3);
                const float angle = std::atan2(mid.z, mid.y);
                const Vector3 outward = mid - OnWheel(inside.x, inside.y, angle);
                if (Vector3::Dot(Vector3::Cross(p1 - p0, p2 - p0), outward) < 0) std::swap(t[1], t[2]);
                indices.insert(indices.end(), t.begin(), t.end());
            }
        }
    }
    Mesh mesh;
    mesh.SetPositions(std::move(positions));
    mesh.SetColors(std::move(colors));
    mesh.SetIndices(std::move(indices));
    mesh.RecalculateNormals();
    return mesh;
}

// A bar in the wheel's plane, its long side along `direction`; size is (across in the plane, along the axle, length).
void AddBar(MeshBuilder& b, Vector3 center, Vector3 direction, Vector3 size, Color color) {
    b.AddBox({}, size, color, Matrix4::TRS(center, Quaternion::LookRotation(direction, Vector3::Right()), Vector3::One()));
}

Vector3 Radial(float angle) { return {0, std::cos(angle), std::sin(angle)}; }

// Turns a shape built around y (cylinders) to lie along the x axis.
const Quaternion kAlongX = Quaternion::Euler(0, 0, 90);

void AddSpokes(MeshBuilder& b, const MotorbikeWheelDesign& d) {
    const float from = kHubRadius * 0.8f, to = kRimInnerRadius + 0.005f;
    const float length = to - from, middle = (from + to) / 2;
    const int n = d.count;
    switch (d.spokes) {
    case Spokes::Straight:
        for (int i = 0; i < n; ++i) {
            const float a = 2 * kPi * i / n;
            AddBar(b, Radial(a) * middle, Radial(a), {0.016f, 0.016f, length}, d.spoke);
        }
        break;
    case Spokes::Twin:
        for (int i = 0; i < n; ++i)
            for (float offset : {-0.11f, 0.11f}) {
                const float a = 2 * kPi * i / n + offset;
                AddBar(b, Radial(a) * middle, Radial(a), {0.016f, 0.018f, length}, d.spoke);
            }
        break;
    case Spokes::Blade:
        // Set off the radius like turbine blades, so the wheel reads as spinning one way.
        for (int i = 0; i < n; ++i) {
            const float a = 2 * kPi * i / n;
            AddBar(b, Radial(a) * middle, Radial(a + 0.45f), {0.05f, 0.022f, length * 1.05f}, d.spoke);
        }
        break;
    case Spokes::Star: {
        std::vector<Vector2> star;
        for (int i = 0; i < 2 * n; ++i) {
            const float a = kPi / 2 + kPi * i / n;
            const float r = i % 2 == 0 ? to : kRimInnerRadius * 0.42f;
            star.push_back({r * std::cos(a), r * std::sin(a)});
        }
        // The star is drawn in xy; turn it into the wheel's plane (yz), thickness along x.
        if (!b.AddExtrusion(star, 0.03f, d.spoke, Matrix4::TRS({}, Quaternion::Euler(0, 90, 0), Vector3::One())))
            Log::Warning("MotorbikeMeshes: star spokes could not be built");
        break;
    }
    case Spokes::Disc:
        b.AddCylinder({to, 0.026f, kRingSegments, true}, d.spoke, Matrix4::TRS({}, kAlongX, Vector3::One()));
        b.AddCylinder({0.11f, 0.04f, 12, true}, d.rim, Matrix4::TRS({}, kAlongX, Vector3::One()));
        break;
    }
}

Matrix4 SideOn() { return Matrix4::TRS({}, Quaternion::Euler(0, -90, 0), Vector3::One()); }

Vector3 Point(Vector2 zy, float x) { return {x, zy.y, zy.x}; }

} // namespace

std::shared_ptr<Mesh> BuildMotorbikeWheelMesh(const MotorbikeWheelDesign& d) {
    MeshBuilder b;
    // Tyre: sidewall, tread, sidewall; its inner face is hidden by the rim.
    b.AddMesh(Lathe({{kTyreInnerRadius, -0.055f}, {kWheelRadius, -0.045f}, {kWheelRadius, 0.045f}, {kTyreInnerRadius, 0.055f}},
                    {d.sidewall, d.tyre, d.sidewall}, {0.26f, 0}));
    // Rim: both faces and the inner wall; its outer face sits inside the tyre.
    b.AddMesh(Lathe({{kTyreInnerRadius + 0.002f, -0.05f}, {kRimInnerRadius, -0.045f}, {kRimInnerRadius, 0.045f},
                     {kTyreInnerRadius + 0.002f, 0.05f}},
                    {d.rim, d.rim, d.rim}, {0.205f, 0}));
    AddSpokes(b, d);
    b.AddCylinder({kHubRadius, 0.11f, 8, true}, d.hub, Matrix4::TRS({}, kAlongX, Vector3::One()));
    return b.BuildShared();
}

std::shared_ptr<Mesh> BuildMotorbikeBodyMesh(const MotorbikeBodyDesign& d) {
    MeshBuilder b;
    for (const auto& shell : d.shells) {
        std::vector<Vector2> outline(shell.outline.begin(), shell.outline.end());
        if (!b.AddExtrusion(outline, shell.width, d.ColorOf(shell.role), SideOn()))
            Log::Warning("MotorbikeMeshes: a body outline could not be built");
    }
    for (const auto& strut : d.struts) {
        for (float x : strut.xOffsets) {
            const Vector3 from = Point(strut.from, x), to = Point(strut.to, x);
            const Vector3 along = to - from;
            const Quaternion turn = Quaternion::LookRotation(along, Vector3::Right()) * Quaternion::Euler(90, 0, 0);
            // Only the thick pipes show their ends; thin bars end inside other parts.
            b.AddCylinder({strut.radius, along.Length(), 6, strut.radius >= 0.04f}, d.ColorOf(strut.role),
                          Matrix4::TRS((from + to) * 0.5f, turn, Vector3::One()));
        }
    }
    for (const auto& block : d.blocks)
        b.AddBox({}, block.size, d.ColorOf(block.role),
                 Matrix4::TRS(block.center, Quaternion::Euler(block.pitch, 0, 0), Vector3::One()));
    for (const auto& lamp : d.lamps)
        b.AddSphere({lamp.radius, 8, 5}, d.ColorOf(lamp.role), Matrix4::TRS(lamp.center, {}, Vector3::One()));
    return b.BuildShared();
}

} // namespace game
