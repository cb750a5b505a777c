// Distances and angles between points or objects (objects by world position),
// and the line through two points.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace game {

class BMath {
public:
    // The line y = k·x + b.
    struct KB {
        float k = 0;
        float b = 0;
    };

    // Distance between the (x, y) projections.
    static float GetDistanceXY(engine::Vector3 fromPos, engine::Vector3 toPos);
    static float GetDistanceXY(const engine::Transform& from, const engine::Transform& to);
    // Distance between the (x, z) projections: ground distance, height ignored.
    static float GetDistanceXZ(engine::Vector3 fromPos, engine::Vector3 toPos);
    static float GetDistanceXZ(const engine::Transform& from, const engine::Transform& to);

    // Heading in the x-z plane in radians: 0 along +z, positive toward +x.
    static float GetRaidan3D(engine::Vector3 fromPos, engine::Vector3 toPos);
    static float GetRaidan3D(const engine::Transform& from, const engine::Transform& to);
    static float GetAngle3D(engine::Vector3 fromPos, engine::Vector3 toPos);
    static float GetAngle3D(const engine::Transform& from, const engine::Transform& to);

    // Direction in the x-y plane in radians: 0 along +x, positive toward +y.
    static float GetRaidan2D(engine::Vector3 fromPos, engine::Vector3 toPos);
    static float GetRaidan2D(const engine::Transform& from, const engine::Transform& to);
    static float GetAngle2D(engine::Vector3 fromPos, engine::Vector3 toPos);
    static float GetAngle2D(const engine::Transform& from, const engine::Transform& to);

    // Direction a 2D sprite points in, from its roll: an unrotated sprite points up (+y).
    static float GetRaidan2D(const engine::Transform& trans); // uses the local Euler z
    static float GetRaidan2D(engine::Vector3 localEulerAngles);

    // The line through (x1, y1) and (x2, y2). A vertical line (x1 == x2) has no
    // slope: it gives k = 0, b = y1, the constant through the first point, so a
    // caller evaluating the line never meets an infinity or not-a-number.
    static KB GetKB(float x1, float y1, float x2, float y2);
};

} // namespace game
