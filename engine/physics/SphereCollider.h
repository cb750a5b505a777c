// A sphere collider. Under a non-uniform scale the radius follows the largest axis.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float Radius() const { return m_radius; }
    void SetRadius(float radius);

    std::unique_ptr<btCollisionShape> CreateShape(Vector3 lossyScale) const override;

private:
    float m_radius = 0.5f;
};

} // namespace engine
