// A box collider: `size` is the full edge length along each local axis.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 Size() const { return m_size; }
    // Negative edges count by their length, as a mirrored box is the same box.
    void SetSize(Vector3 size);

    std::unique_ptr<btCollisionShape> CreateShape(Vector3 lossyScale) const override;

private:
    Vector3 m_size{1, 1, 1};
};

} // namespace engine
