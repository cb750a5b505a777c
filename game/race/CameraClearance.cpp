#include "game/race/CameraClearance.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace game {

using namespace engine;

bool CameraClearance::ModelBounds(const GameObject& root, Bounds& out) {
    bool any = false;
    Vector3 lo{}, hi{};
    for (const MeshRenderer* renderer : root.GetComponentsInChildren<MeshRenderer>()) {
        if (!renderer->Enabled() || !renderer->mesh) continue;
        const Bounds local = renderer->mesh->GetBounds();
        const Matrix4 toWorld = renderer->GetTransform().LocalToWorldMatrix();
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 e = local.extents;
            const Vector3 p = toWorld.MultiplyPoint(
                local.center + Vector3{corner & 1 ? e.x : -e.x, corner & 2 ? e.y : -e.y, corner & 4 ? e.z : -e.z});
            if (!any) {
                lo = hi = p;
                any = true;
            }
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }
    if (any) out = Bounds::FromMinMax(lo, hi);
    return any;
}

Vector3 CameraClearance::PushOut(const Bounds& box, Vector3 point, float margin) {
    const Vector3 lo = box.Min() - Vector3{margin, margin, margin};
    const Vector3 hi = box.Max() + Vector3{margin, margin, margin};
    if (point.x <= lo.x || point.x >= hi.x || point.y <= lo.y || point.y >= hi.y || point.z <= lo.z ||
        point.z >= hi.z)
        return point;
    // The nearest way out; entering and leaving through the same face keeps the path continuous.
    struct Exit {
        float cost;
        Vector3 to;
    };
    const Exit exits[] = {
        {point.x - lo.x, {lo.x, point.y, point.z}}, {hi.x - point.x, {hi.x, point.y, point.z}},
        {hi.y - point.y, {point.x, hi.y, point.z}}, {point.z - lo.z, {point.x, point.y, lo.z}},
        {hi.z - point.z, {point.x, point.y, hi.z}},
    };
    const Exit* best = &exits[0];
    for (const Exit& e : exits)
        if (e.cost < best->cost) best = &e;
    return best->to;
}

} // namespace game
