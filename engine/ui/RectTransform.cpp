/*
 * Works out the size and place of UI rectangles from anchors, pivot and offsets, and keeps the
 * Transform's local position in step. Adopt takes in a position that other code wrote to the
 * Transform and Write puts the laid-out one back, so Adopt has to run before a shape changes or
 * the position is overwritten. Shape setters go through ChangeShape, which carries the rectangles
 * below along. Rectangles and parent lookups are remembered under one global stamp, so a shape
 * change anywhere expires them all.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

// Bumped on every change of any rectangle's shape and on every rectangle made or
// gone; with the hierarchy's version it stamps the remembered rectangles.
std::uint64_t g_rectShapes = 1;

// The shape count fills the high half and starts at 1, so while the hierarchy version fits in 32
// bits no stamp equals the 0 that the remembered fields start with.
std::uint64_t RectStamp() { return (g_rectShapes << 32) ^ Transform::HierarchyVersion(); }

// Visits parents before their children. A child without a rect transform cuts off its whole
// subtree, which matches ParentRect looking no further than the direct parent.
template <class Fn> void ForEachRectBelow(const Transform& t, Fn&& fn) {
    for (Transform* child : t.Children())
        if (auto* rt = child->GetGameObject().GetComponent<RectTransform>()) {
            fn(*rt);
            ForEachRectBelow(*child, fn);
        }
}

} // namespace

RectTransform::RectTransform() { ++g_rectShapes; }
// Expires the parent pointers that children remember, so ParentRect looks the parent up again
// before it would touch this object.
RectTransform::~RectTransform() { ++g_rectShapes; }

RectTransform* RectTransform::Ensure(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return rt;
    return object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::Create(const std::string& name, Transform* parent) {
    GameObject* object = GameObject::Create(name, parent);
    auto* rt = object->AddComponent<RectTransform>();
    rt->SetAnchoredPosition({0, 0}); // a new element sits on its anchors, whatever the parent's pivot
    return rt;
}

RectTransform* RectTransform::ParentRect() const {
    const std::uint64_t stamp = RectStamp();
    // A parent rectangle asked to go counts as absent at once, as GetComponent has it.
    if (m_parentStamp != stamp || (m_parentRect && m_parentRect->DestroyRequested())) {
        Transform* parent = GetTransform().Parent();
        m_parentRect = parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
        m_parentStamp = stamp;
    }
    return m_parentRect;
}

Vector2 RectTransform::ParentSize() const {
    const RectTransform* parent = ParentRect();
    return parent ? parent->Rect().Size() : Vector2{};
}

// Recurses up through ParentSize when the stamp is old. With anchors 0 to 1 in a parent 200 wide
// and a sizeDelta of -20, the width is 180, and a pivot of 0.5 puts x at -90. Without a parent
// rectangle the size is just sizeDelta.
engine::Rect RectTransform::Rect() const {
    const std::uint64_t stamp = RectStamp();
    if (m_rectStamp != stamp) {
        Vector2 size = Mul(m_anchorMax - m_anchorMin, ParentSize()) + m_sizeDelta;
        m_rect = {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
        m_rectStamp = stamp;
    }
    return m_rect;
}

Vector2 RectTransform::AnchorReferencePoint() const {
    const RectTransform* parent = ParentRect();
    if (!parent) return {};
    engine::Rect pr = parent->Rect();
    Vector2 t{mathf::LerpUnclamped(m_anchorMin.x, m_anchorMax.x, m_pivot.x),
              mathf::LerpUnclamped(m_anchorMin.y, m_anchorMax.y, m_pivot.y)};
    return pr.Min() + Mul(pr.Size(), t);
}

// A local position that differs from the last written one came from outside, so the anchored
// position is worked back from it: a reference point of -50 and a local x of -30 give 20. The
// first call takes whatever the Transform holds.
void RectTransform::Adopt() const {
    Vector3 local = GetTransform().LocalPosition();
    if (m_hasWritten && local == m_written) return;
    Vector2 ref = AnchorReferencePoint();
    m_anchored = {local.x - ref.x, local.y - ref.y};
    m_written = local;
    m_hasWritten = true;
}

void RectTransform::Write() const {
    Transform& t = GetTransform();
    Vector2 ref = AnchorReferencePoint();
    Vector3 local = t.LocalPosition();
    Vector3 laid{ref.x + m_anchored.x, ref.y + m_anchored.y, local.z};
    if (!(laid == local)) t.SetLocalPosition(laid); // unchanged layouts leave the Transform's version alone
    m_written = laid;
    m_hasWritten = true;
}

template <class Change> void RectTransform::ChangeShape(Change change) {
    // The children's positions hang on this rectangle: take their direct writes
    // against the old shape, then lay them out against the new one.
    Adopt();
    ForEachRectBelow(GetTransform(), [](const RectTransform& rt) { rt.Adopt(); });
    change();
    // Has to follow the change and precede the writes, or the children would be placed against the
    // remembered old rectangle.
    ++g_rectShapes;
    Write();
    ForEachRectBelow(GetTransform(), [](const RectTransform& rt) { rt.Write(); });
}

void RectTransform::SetAnchorMin(Vector2 v) {
    ChangeShape([&] { m_anchorMin = v; });
}
void RectTransform::SetAnchorMax(Vector2 v) {
    ChangeShape([&] { m_anchorMax = v; });
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    ChangeShape([&] {
        m_anchorMin = min;
        m_anchorMax = max;
    });
}
void RectTransform::SetPivot(Vector2 v) {
    ChangeShape([&] { m_pivot = v; });
}
void RectTransform::SetSizeDelta(Vector2 v) {
    ChangeShape([&] { m_sizeDelta = v; });
}

Vector2 RectTransform::AnchoredPosition() const {
    Adopt();
    return m_anchored;
}

// Needs no ChangeShape: a rectangle is measured from its own pivot, so moving it leaves its
// children's local positions as they are.
void RectTransform::SetAnchoredPosition(Vector2 p) {
    Adopt();
    m_anchored = p;
    Write();
}

Vector3 RectTransform::AnchoredPosition3D() const {
    Adopt();
    return {m_anchored.x, m_anchored.y, GetTransform().LocalPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 p) {
    Adopt();
    Transform& t = GetTransform();
    Vector3 local = t.LocalPosition();
    // z lives in the Transform alone, so it is stored there first, and Write then keeps it while
    // laying out x and y.
    if (local.z != p.z) t.SetLocalPosition({local.x, local.y, p.z});
    m_written = t.LocalPosition();
    m_anchored = {p.x, p.y};
    Write();
}

Vector2 RectTransform::OffsetMin() const { return AnchoredPosition() - Mul(m_sizeDelta, m_pivot); }

Vector2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + Mul(m_sizeDelta, Vector2{1, 1} - m_pivot);
}

// Moves the lower-left corner and holds the upper-right one. With size 100, pivot 0.5 and anchored
// position 0, going from -50 to -30 gives size 80 and position 10, so the far corner stays at 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    ChangeShape([&] {
        Vector2 offset = v - (m_anchored - Mul(m_sizeDelta, m_pivot));
        m_sizeDelta = m_sizeDelta - offset;
        m_anchored = m_anchored + Mul(offset, Vector2{1, 1} - m_pivot);
    });
}

void RectTransform::SetOffsetMax(Vector2 v) {
    ChangeShape([&] {
        Vector2 offset = v - (m_anchored + Mul(m_sizeDelta, Vector2{1, 1} - m_pivot));
        m_sizeDelta = m_sizeDelta + offset;
        // Shifting by the pivot's share of the growth holds the lower-left corner in place.
        m_anchored = m_anchored + Mul(offset, m_pivot);
    });
}

// Subtracts what the anchors already span: in a parent 400 wide, anchors 0.25 to 0.75 cover 200,
// so a size of 150 needs a sizeDelta of -50.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    ChangeShape([&] {
        Vector2 parent = ParentSize();
        if (axis == Axis::Horizontal)
            m_sizeDelta.x = size - parent.x * (m_anchorMax.x - m_anchorMin.x);
        else
            m_sizeDelta.y = size - parent.y * (m_anchorMax.y - m_anchorMin.y);
    });
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    ChangeShape([&] {
        bool vertical = edge == Edge::Top || edge == Edge::Bottom;
        bool farEdge = edge == Edge::Top || edge == Edge::Right;
        float anchor = farEdge ? 1.0f : 0.0f;
        float& aMin = vertical ? m_anchorMin.y : m_anchorMin.x;
        float& aMax = vertical ? m_anchorMax.y : m_anchorMax.x;
        float& delta = vertical ? m_sizeDelta.y : m_sizeDelta.x;
        float& pos = vertical ? m_anchored.y : m_anchored.x;
        float pivot = vertical ? m_pivot.y : m_pivot.x;
        aMin = aMax = anchor;
        delta = size;
        // Both anchors sit on the edge, so the position is the pivot's distance from it. Inset 10,
        // size 40 and pivot 0.5 give 30 from a near edge and -30 from a far one.
        pos = farEdge ? -inset - size * (1 - pivot) : inset + size * pivot;
    });
}

// Climbs to the top first, because an ancestor's new shape moves the reference point that Write
// uses here.
void RectTransform::Refresh() const {
    if (const RectTransform* parent = ParentRect())
        parent->Refresh();
    else if (Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->IsActiveAndEnabled())
        canvas->Refresh();
    Adopt();
    Write();
}

void RectTransform::LayoutSubtree() const {
    Adopt();
    Write();
    for (Transform* child : GetTransform().Children())
        if (auto* rt = child->GetGameObject().GetComponent<RectTransform>()) rt->LayoutSubtree();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Refresh();
    engine::Rect r = Rect();
    Matrix4 m = GetTransform().LocalToWorldMatrix();
    return {m.MultiplyPoint({r.x, r.y, 0}), m.MultiplyPoint({r.x + r.width, r.y, 0}),
            m.MultiplyPoint({r.x + r.width, r.y + r.height, 0}), m.MultiplyPoint({r.x, r.y + r.height, 0})};
}

engine::Rect RectTransform::ScreenBounds() const {
    auto corners = GetWorldCorners();
    Vector2 lo{corners[0].x, corners[0].y}, hi = lo;
    for (const Vector3& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return engine::Rect::MinMax(lo, hi);
}

std::optional<Vector2> RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint) {
    rect.Refresh();
    // UI rotates about z only, so the local-to-screen map is a 2D affine one.
    Matrix4 m = rect.GetTransform().LocalToWorldMatrix();
    // The first index is the column, so x' = a*x + b*y and y' = c*x + d*y, plus the translation.
    // The return applies the inverse: at scale 2, a point 10 pixels from the origin gives 2 * 10 /
    // 4 = 5. A determinant near zero has no usable inverse.
    float a = m.m[0][0], b = m.m[1][0], c = m.m[0][1], d = m.m[1][1];
    float det = a * d - b * c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return std::nullopt;
    float dx = screenPoint.x - m.m[3][0], dy = screenPoint.y - m.m[3][1];
    return Vector2{(d * dx - b * dy) / det, (a * dy - c * dx) / det};
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    auto local = ScreenPointToLocalPointInRectangle(*this, screenPoint);
    return local && Rect().Contains(*local);
}

void RectTransform::DriveAsCanvasRoot(Vector2 size, Vector3 worldCenter, float scale) {
    Transform& t = GetTransform();
    Vector3 local = worldCenter;
    Quaternion rotation = Quaternion::Identity();
    Vector3 localScale{scale, scale, 1};
    // Cancels the parent's position, rotation and scale: a wanted scale of 2 under a parent scaled
    // by 4 becomes 0.5 locally. A parent scale near zero counts as 1 to avoid dividing by it.
    if (Transform* parent = t.Parent()) {
        local = parent->InverseTransformPoint(worldCenter);
        rotation = parent->Rotation().Inverse();
        Vector3 ps = parent->LossyScale();
        auto safe = [](float v) { return std::fabs(v) > 1e-12f ? v : 1.0f; };
        localScale = {scale / safe(ps.x), scale / safe(ps.y), 1 / safe(ps.z)};
    }
    bool resized = !(m_sizeDelta == size) || !(m_anchorMin == Vector2{}) || !(m_anchorMax == Vector2{}) ||
                   !(m_pivot == Vector2{0.5f, 0.5f});
    // The same order as in ChangeShape: children take in direct writes against the old shape, and
    // are laid out again once the root has its new one.
    if (resized) ForEachRectBelow(t, [](const RectTransform& rt) { rt.Adopt(); });
    m_anchorMin = m_anchorMax = {};
    m_pivot = {0.5f, 0.5f};
    m_sizeDelta = size;
    if (resized) ++g_rectShapes;
    if (!(t.LocalPosition() == local)) t.SetLocalPosition(local);
    Quaternion r = t.LocalRotation();
    if (r.x != rotation.x || r.y != rotation.y || r.z != rotation.z || r.w != rotation.w) t.SetLocalRotation(rotation);
    if (!(t.LocalScale() == localScale)) t.SetLocalScale(localScale);
    m_anchored = {local.x, local.y};
    // Recorded so that the next Adopt does not take this placement for an outside write.
    m_written = t.LocalPosition();
    m_hasWritten = true;
    if (resized) ForEachRectBelow(t, [](const RectTransform& rt) { rt.Write(); });
}

} // namespace engine
