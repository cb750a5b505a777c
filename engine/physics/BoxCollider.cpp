/*
 * Builds a Bullet box from a size and the object's scale, and reports each accepted size through
 * ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ShapeSizes.h"

namespace engine {

void BoxCollider::SetSize(Vector3 size) {
    // A refused size leaves the old one in place, so m_size stays finite.
    if (!IsFinite(size)) {
        Log::Warning("BoxCollider of '", GetGameObject().Name(), "': size must be finite");
        return;
    }
    m_size = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(Vector3 lossyScale) const {
    Vector3 s = Vector3::Scale(m_size, lossyScale);
    // btBoxShape takes half extents measured from the centre, so the full edges are halved here.
    Vector3 half{shape_sizes::Extent(s.x) * 0.5f, shape_sizes::Extent(s.y) * 0.5f, shape_sizes::Extent(s.z) * 0.5f};
    auto box = std::make_unique<btBoxShape>(ToBullet(half));
    // Bullet keeps the margin inside the box; a thin box needs a thinner one.
    box->setMargin(shape_sizes::MarginFor(std::min({half.x, half.y, half.z})));
    return box;
}

} // namespace engine
