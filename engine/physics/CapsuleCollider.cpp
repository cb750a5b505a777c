/*
 * Keeps a capsule's radius, height and axis and builds the matching Bullet capsule from them and
 * the object's scale.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/ShapeSizes.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    if (!std::isfinite(radius)) {
        Log::Warning("CapsuleCollider of '", GetGameObject().Name(), "': radius must be finite");
        return;
    }
    m_radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!std::isfinite(height)) {
        Log::Warning("CapsuleCollider of '", GetGameObject().Name(), "': height must be finite");
        return;
    }
    m_height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    m_direction = direction;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(Vector3 lossyScale) const {
    float sx = std::fabs(lossyScale.x), sy = std::fabs(lossyScale.y), sz = std::fabs(lossyScale.z);
    float along = m_direction == CapsuleDirection::X ? sx : m_direction == CapsuleDirection::Y ? sy : sz;
    // A capsule has a round cross-section, so the larger of the two scales across the axis sets
    // its radius.
    float across = m_direction == CapsuleDirection::X ? std::max(sy, sz)
                   : m_direction == CapsuleDirection::Y ? std::max(sx, sz)
                                                        : std::max(sx, sy);
    // With radius 0.5, height 2 and scale (1, 3, 2) along Y, across is 2 and along is 3. A radius
    // of 1 then leaves 2 * 3 - 2 = 4 between the cap centres; a height too short for both caps
    // gives 0.
    float radius = shape_sizes::Extent(m_radius * across);
    // Bullet's height is the distance between the cap centres.
    float cylinder = std::max(0.0f, std::fabs(m_height) * along - 2.0f * radius);
    switch (m_direction) {
    case CapsuleDirection::X: return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    case CapsuleDirection::Z: return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    // btCapsuleShape stands along Y.
    default: return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

} // namespace engine
