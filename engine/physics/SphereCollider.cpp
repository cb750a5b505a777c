/*
 * Stores a finite radius and builds a Bullet sphere from it, scaled to the object.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/ShapeSizes.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
    if (!std::isfinite(radius)) {
        Log::Warning("SphereCollider of '", GetGameObject().Name(), "': radius must be finite");
        return;
    }
    m_radius = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(Vector3 lossyScale) const {
    // Signs are dropped, so mirrored objects work: scale (1, -3, 2) gives 3, and radius 0.5
    // becomes 1.5.
    float scale = std::max({std::fabs(lossyScale.x), std::fabs(lossyScale.y), std::fabs(lossyScale.z)});
    return std::make_unique<btSphereShape>(shape_sizes::Extent(m_radius * scale));
}

} // namespace engine
