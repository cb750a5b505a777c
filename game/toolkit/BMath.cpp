/*
 * Supplies stateless plane geometry: distances, directions and the line through two points. The
 * overloads taking transforms read world positions and pass them to the point versions, and the
 * degree functions convert the radian results, so each formula stands in one place.
 */
#include "game/toolkit/BMath.h"

#include <cmath>

namespace game {

namespace {

// The game's own value of pi for degree conversions (float pi).
constexpr float kPi = 3.1415927f;

float ToDegrees(float radians) { return radians * 180 / kPi; }

} // namespace

float BMath::GetDistanceXY(engine::Vector3 fromPos, engine::Vector3 toPos) {
    const float dx = toPos.x - fromPos.x;
    const float dy = toPos.y - fromPos.y;
    return std::sqrt(dx * dx + dy * dy);
}
float BMath::GetDistanceXY(const engine::Transform& from, const engine::Transform& to) {
    return GetDistanceXY(from.Position(), to.Position());
}

float BMath::GetDistanceXZ(engine::Vector3 fromPos, engine::Vector3 toPos) {
    const float dx = toPos.x - fromPos.x;
    const float dz = toPos.z - fromPos.z;
    return std::sqrt(dx * dx + dz * dz);
}
float BMath::GetDistanceXZ(const engine::Transform& from, const engine::Transform& to) {
    return GetDistanceXZ(from.Position(), to.Position());
}

// The x difference goes first into atan2, which puts zero on +z: a target at dx = 1, dz = 0 gives
// about 1.571, or 90 degrees from GetAngle3D. Coinciding points give 0, not an error.
float BMath::GetRaidan3D(engine::Vector3 fromPos, engine::Vector3 toPos) {
    return std::atan2(toPos.x - fromPos.x, toPos.z - fromPos.z);
}
float BMath::GetRaidan3D(const engine::Transform& from, const engine::Transform& to) {
    return GetRaidan3D(from.Position(), to.Position());
}
float BMath::GetAngle3D(engine::Vector3 fromPos, engine::Vector3 toPos) {
    return ToDegrees(GetRaidan3D(fromPos, toPos));
}
float BMath::GetAngle3D(const engine::Transform& from, const engine::Transform& to) {
    return GetAngle3D(from.Position(), to.Position());
}

float BMath::GetRaidan2D(engine::Vector3 fromPos, engine::Vector3 toPos) {
    return std::atan2(toPos.y - fromPos.y, toPos.x - fromPos.x);
}
float BMath::GetRaidan2D(const engine::Transform& from, const engine::Transform& to) {
    return GetRaidan2D(from.Position(), to.Position());
}
float BMath::GetAngle2D(engine::Vector3 fromPos, engine::Vector3 toPos) {
    return ToDegrees(GetRaidan2D(fromPos, toPos));
}
float BMath::GetAngle2D(const engine::Transform& from, const engine::Transform& to) {
    return GetAngle2D(from.Position(), to.Position());
}

float BMath::GetRaidan2D(const engine::Transform& trans) { return GetRaidan2D(trans.LocalEulerAngles()); }
// The added 90 degrees turn the sprite's up into an angle from +x: z = 0 gives about 1.571, z = 90
// about 3.142. The result is not wrapped, so z = 300 gives about 6.807.
float BMath::GetRaidan2D(engine::Vector3 localEulerAngles) { return (localEulerAngles.z + 90) * kPi / 180; }

BMath::KB BMath::GetKB(float x1, float y1, float x2, float y2) {
    KB line;
    // Through (1, 2) and (3, 8): k = 6 / 2 = 3 and b = 2 - 3 * 1 = -1.
    line.k = x1 == x2 ? 0.0f : (y2 - y1) / (x2 - x1);
    line.b = y1 - line.k * x1;
    return line;
}

} // namespace game
