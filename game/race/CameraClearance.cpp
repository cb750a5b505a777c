#include "game/race/CameraClearance.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace game {

using namespace engine;

namespace {

Bounds WorldBox(const MeshRenderer& renderer, const Matrix4& toWorld) {
    const Bounds local = renderer.mesh->GetBounds();
    Vector3 lo{}, hi{};
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 e = local.extents;
        const Vector3 p = toWorld.MultiplyPoint(
            local.center + Vector3{corner & 1 ? e.x : -e.x, corner & 2 ? e.y : -e.y, corner & 4 ? e.z : -e.z});
        lo = corner == 0 ? p : Vector3{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = corner == 0 ? p : Vector3{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    return Bounds::FromMinMax(lo, hi);
}

bool InsideGrown(const Bounds& box, Vector3 p, float margin) {
    const Vector3 d = p - box.center;
    return std::fabs(d.x) < box.extents.x + margin && std::fabs(d.y) < box.extents.y + margin &&
           std::fabs(d.z) < box.extents.z + margin;
}


// How far the point is from the box's footprint on the road, across and along.
float FootprintGap(const Bounds& box, Vector3 p) {
    const float dx = std::max(0.0f, std::fabs(p.x - box.center.x) - box.extents.x);
    const float dz = std::max(0.0f, std::fabs(p.z - box.center.z) - box.extents.z);
    return std::sqrt(dx * dx + dz * dz);
}

float ClearanceSmoothStep(float from, float to, float x) {
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

} // namespace

namespace {
// Down the tree carrying the parent's matrix: one product per node instead of a
// walk to the root per renderer (the camera asks every frame). The products are
// the same, in the same order, as LocalToWorldMatrix's, so the boxes are too.
void CollectPartBounds(const GameObject& node, const Matrix4& toWorld, std::vector<Bounds>& out) {
    if (!node.ActiveInHierarchy()) return; // nothing below an inactive object is active
    node.ForEachComponent<MeshRenderer>([&](const MeshRenderer& renderer) {
        if (renderer.Enabled() && renderer.mesh) out.push_back(WorldBox(renderer, toWorld));
    });
    for (const Transform* child : node.GetTransform().Children())
        CollectPartBounds(child->GetGameObject(), toWorld * child->LocalMatrix(), out);
}

float LargestScale(Vector3 s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }

// How far from the node's origin, in its own space, any corner of a box that
// CollectPartBounds would make under it can be; negative when it would make none.
// A child maps a point x to t + q(s x), which is at most |t| + max|s| |x| from the
// origin whatever q is, so rotations (spinning wheels, a leaning rider) never enter.
// `seen`, when given, collects the renderers counted.
float PartReach(const GameObject& node, std::vector<const MeshRenderer*>* seen = nullptr) {
    if (!node.ActiveInHierarchy()) return -1;
    float reach = -1;
    node.ForEachComponent<MeshRenderer>([&](const MeshRenderer& renderer) {
        if (!renderer.Enabled() || !renderer.mesh) return;
        const Bounds b = renderer.mesh->GetBounds();
        reach = std::max(reach, b.center.Length() + b.extents.Length());
        if (seen) seen->push_back(&renderer);
    });
    for (const Transform* child : node.GetTransform().Children()) {
        const float below = PartReach(child->GetGameObject(), seen);
        if (below >= 0)
            reach = std::max(reach, child->LocalPosition().Length() + LargestScale(child->LocalScale()) * below);
    }
    return reach;
}
// A box in `root`'s own space holding every part box under it: its own meshes'
// boxes and, for each child, a cube around the child's ball (PartReach). Tighter
// than one ball for the whole model: a rider stands tall over a short bike.
ReachMemo::LocalBox RootReach(const GameObject& root, std::vector<const MeshRenderer*>* seen = nullptr) {
    ReachMemo::LocalBox box;
    if (!root.ActiveInHierarchy()) return box;
    auto add = [&box](Vector3 lo, Vector3 hi) {
        box.lo = box.any ? Vector3{std::min(box.lo.x, lo.x), std::min(box.lo.y, lo.y), std::min(box.lo.z, lo.z)} : lo;
        box.hi = box.any ? Vector3{std::max(box.hi.x, hi.x), std::max(box.hi.y, hi.y), std::max(box.hi.z, hi.z)} : hi;
        box.any = true;
    };
    root.ForEachComponent<MeshRenderer>([&](const MeshRenderer& renderer) {
        if (!renderer.Enabled() || !renderer.mesh) return;
        const Bounds b = renderer.mesh->GetBounds();
        add(b.Min(), b.Max());
        box.reach = std::max(box.reach, b.center.Length() + b.extents.Length());
        if (seen) seen->push_back(&renderer);
    });
    for (const Transform* child : root.GetTransform().Children()) {
        const float below = PartReach(child->GetGameObject(), seen);
        if (below < 0) continue;
        const float r = LargestScale(child->LocalScale()) * below;
        const Vector3 t = child->LocalPosition();
        add(t - Vector3{r, r, r}, t + Vector3{r, r, r});
        box.reach = std::max(box.reach, t.Length() + r);
    }
    return box;
}
} // namespace

ReachMemo::LocalBox ReachMemo::Reach(const GameObject& root) {
    const std::uint64_t id = root.InstanceId(), version = root.GetTransform().ReachVersion();
    auto it = m_entries.find(id);
    // The version has not moved, so no renderer under the root has been destroyed
    // (that bumps it) and the pointers are good to compare the meshes with.
    if (it != m_entries.end() && it->second.version == version &&
        std::all_of(it->second.parts.begin(), it->second.parts.end(), [](const Part& p) {
            return p.renderer->mesh.get() == p.mesh && p.mesh->Version() == p.meshVersion;
        }))
        return it->second.box;
    if (it == m_entries.end()) {
        if (m_entries.size() >= 1024) m_entries.clear(); // models of races gone by
        it = m_entries.emplace(id, Entry{}).first;
    }
    Entry& entry = it->second;
    std::vector<const MeshRenderer*> seen;
    entry.version = version;
    entry.box = RootReach(root, &seen);
    entry.parts.clear();
    for (const MeshRenderer* r : seen) entry.parts.push_back({r, r->mesh.get(), r->mesh->Version()});
    return entry.box;
}

namespace {
// Whether no part box inside `local` (placed by `toWorld`) comes within `clear` of
// `point` across the road, with room for the rounding between this bound and the
// parts' own products.
// A box whose top, grown by the margin, stays below the point can neither lift nor
// hold it either, however near across.
bool BoxOutOfReach(const ReachMemo::LocalBox& local, const Matrix4& toWorld, Vector3 point, float margin) {
    if (!local.any) return true;
    const float clear = margin + CameraClearance::LiftBlend;
    const Vector3 c = (local.lo + local.hi) * 0.5f, e = (local.hi - local.lo) * 0.5f;
    const Vector3 center = toWorld.MultiplyPoint(c);
    auto across = [&](int row) {
        return std::fabs(toWorld.m[0][row]) * e.x + std::fabs(toWorld.m[1][row]) * e.y + std::fabs(toWorld.m[2][row]) * e.z;
    };
    const float ex = across(0) * 1.001f + 0.01f, ey = across(1) * 1.001f + 0.01f, ez = across(2) * 1.001f + 0.01f;
    if (!std::isfinite(ex) || !std::isfinite(ey) || !std::isfinite(ez)) return false;
    if (center.y + ey + margin < point.y) return true;
    const float dx = std::max(0.0f, std::fabs(point.x - center.x) - ex);
    const float dz = std::max(0.0f, std::fabs(point.z - center.z) - ez);
    return dx * dx + dz * dz > clear * clear;
}

// CollectPartBounds, leaving out the subtrees that are out of reach of `point`.
void CollectNearPartBounds(const GameObject& node, const Matrix4& toWorld, Vector3 point, float margin, ReachMemo* memo,
                           std::vector<Bounds>& out, bool& leftOut) {
    if (!node.ActiveInHierarchy()) return;
    node.ForEachComponent<MeshRenderer>([&](const MeshRenderer& renderer) {
        if (renderer.Enabled() && renderer.mesh) out.push_back(WorldBox(renderer, toWorld));
    });
    for (const Transform* child : node.GetTransform().Children()) {
        const GameObject& below = child->GetGameObject();
        const Matrix4 childToWorld = toWorld * child->LocalMatrix();
        const ReachMemo::LocalBox local = memo ? memo->Reach(below) : RootReach(below);
        if (BoxOutOfReach(local, childToWorld, point, margin)) {
            leftOut = leftOut || local.any;
            continue;
        }
        CollectNearPartBounds(below, childToWorld, point, margin, memo, out, leftOut);
    }
}
} // namespace

bool CameraClearance::OutOfReach(const GameObject& root, Vector3 point, float margin, ReachMemo* memo) {
    const ReachMemo::LocalBox local = memo ? memo->Reach(root) : RootReach(root);
    if (!local.any) return true; // no box at all
    // The ball: positions and scales up the chain place it, no matrix needed.
    float reach = local.reach;
    const Transform& node = root.GetTransform();
    for (const Transform* t = &node; t; t = t->Parent()) reach *= LargestScale(t->LocalScale());
    // Room for float rounding between this bound and the boxes' matrix products.
    reach = reach * 1.001f + 0.01f;
    if (!std::isfinite(reach)) return false;
    const Vector3 center = node.Position();
    // Wholly below the lens (its top grown by the margin): nothing to rise over or leave.
    if (center.y + reach + margin < point.y) return true;
    const float dx = std::max(0.0f, std::fabs(point.x - center.x) - reach);
    const float dz = std::max(0.0f, std::fabs(point.z - center.z) - reach);
    const float clear = margin + LiftBlend;
    return dx * dx + dz * dz > clear * clear;
}

bool CameraClearance::NearPartBounds(const GameObject& root, Vector3 point, float margin, std::vector<Bounds>& out,
                                     ReachMemo* memo) {
    bool leftOut = false;
    CollectNearPartBounds(root, root.GetTransform().LocalToWorldMatrix(), point, margin, memo, out, leftOut);
    return leftOut;
}

void CameraClearance::PartBounds(const GameObject& root, std::vector<Bounds>& out) {
    CollectPartBounds(root, root.GetTransform().LocalToWorldMatrix(), out);
}

bool CameraClearance::ModelBounds(const GameObject& root, Bounds& out) {
    std::vector<Bounds> parts;
    PartBounds(root, parts);
    if (parts.empty()) return false;
    Vector3 lo = parts[0].Min(), hi = parts[0].Max();
    for (const Bounds& b : parts) {
        lo = {std::min(lo.x, b.Min().x), std::min(lo.y, b.Min().y), std::min(lo.z, b.Min().z)};
        hi = {std::max(hi.x, b.Max().x), std::max(hi.y, b.Max().y), std::max(hi.z, b.Max().z)};
    }
    out = Bounds::FromMinMax(lo, hi);
    return true;
}

// Low models (a rider stands a little lower than the swoop passes) are cleared
// by rising over them, eased in as the lens comes near, so the swoop glides
// over a neighbour instead of popping; taller ones (the arch's pillars) by the
// shortest way out.
bool CameraClearance::InsideAny(const std::vector<Bounds>& boxes, Vector3 p, float margin) {
    return std::any_of(boxes.begin(), boxes.end(), [&](const Bounds& b) { return InsideGrown(b, p, margin); });
}

Vector3 CameraClearance::KeepOutside(const std::vector<Bounds>& boxes, Vector3 point, float margin) {
    return LeaveBoxes(boxes, Lift(boxes, point, margin), margin);
}

Vector3 CameraClearance::Lift(const std::vector<Bounds>& boxes, Vector3 point, float margin) {
    float lifted = point.y;
    for (const Bounds& box : boxes) {
        const float clear = box.Max().y + margin - point.y;
        if (clear <= 0 || clear > MaxLift) continue;
        const float near = 1 - ClearanceSmoothStep(margin, margin + LiftBlend, FootprintGap(box, point));
        lifted = std::max(lifted, point.y + (clear + 1e-4f) * near); // just past the face
    }
    point.y = lifted;
    return point;
}

Vector3 CameraClearance::LeaveBoxes(const std::vector<Bounds>& boxes, Vector3 point, float margin) {
    if (!InsideAny(boxes, point, margin)) return point;
    // Every way out of every box the point is in; the nearest that is clear of all
    // of them wins. Entering and leaving through the same face keeps the path smooth.
    constexpr float kPastTheFace = 1e-4f;
    float best = 1e30f;
    Vector3 out = point;
    float top = point.y;
    for (const Bounds& box : boxes) {
        if (!InsideGrown(box, point, margin)) continue;
        const Vector3 lo = box.Min() - Vector3{margin, margin, margin} - Vector3{kPastTheFace, kPastTheFace, kPastTheFace};
        const Vector3 hi = box.Max() + Vector3{margin, margin, margin} + Vector3{kPastTheFace, kPastTheFace, kPastTheFace};
        top = std::max(top, hi.y);
        const Vector3 exits[] = {{lo.x, point.y, point.z}, {hi.x, point.y, point.z}, {point.x, hi.y, point.z},
                                 {point.x, point.y, lo.z}, {point.x, point.y, hi.z}};
        for (const Vector3& to : exits) {
            const float cost = (to - point).Length();
            if (cost < best && !InsideAny(boxes, to, margin)) {
                best = cost;
                out = to;
            }
        }
    }
    if (best < 1e30f) return out;
    // Boxed in on every side: over the top of everything under the point.
    for (int i = 0; i < 8 && InsideAny(boxes, {point.x, top, point.z}, margin); ++i)
        for (const Bounds& box : boxes)
            if (InsideGrown(box, {point.x, top, point.z}, margin)) top = box.Max().y + margin + kPastTheFace;
    return {point.x, top, point.z};
}

} // namespace game
