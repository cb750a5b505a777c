/*
 * Keeps a local pose and works out world values on demand by walking the parent chain, caching
 * none of them. World setters convert into the parent's space and end in the local setters, which
 * bump the version. Hierarchy edits keep the parent and child links in step and bump a shared
 * counter, so caches elsewhere can tell when to recompute.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void Transform::SetLocalPosition(Vector3 p) {
    // A node's offset affects the reach of what is above it, so counting starts at the parent, and
    // an equal value is not counted. Version goes up either way.
    if (m_parent && !(p == m_localPosition)) m_parent->TouchReach();
    m_localPosition = p;
    Touch();
}

void Transform::SetLocalRotation(Quaternion q) {
    m_localRotation = q.Normalized();
    m_eulerSet = false;
    Touch();
}

Vector3 Transform::LocalEulerAngles() const { return m_eulerSet ? m_localEuler : m_localRotation.EulerAngles(); }

void Transform::SetLocalEulerAngles(Vector3 degrees) {
    // Kept as given because the quaternion cannot hold it: 450 reads back as 450, not 90.
    m_localEuler = degrees;
    m_eulerSet = true;
    m_localRotation = Quaternion::Euler(degrees);
    Touch();
}

void Transform::SetLocalScale(Vector3 s) {
    if (m_parent && !(s == m_localScale)) m_parent->TouchReach();
    m_localScale = s;
    Touch();
}

Vector3 Transform::Position() const { return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition; }

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotate, then offset, and on up to the root. Unrotated at x 5 with scale 2, local
    // x 1 gives 7.
    Vector3 p = m_localPosition + m_localRotation * Vector3::Scale(m_localScale, local);
    return m_parent ? m_parent->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes TransformPoint from the root down, in reverse order: 7 - 5 = 2, then 2 / 2 = 1. An
    // axis with zero scale has no inverse and yields 0.
    Vector3 p = (m_parent ? m_parent->InverseTransformPoint(world) : world) - m_localPosition;
    p = m_localRotation.Inverse() * p;
    auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {div(p.x, m_localScale.x), div(p.y, m_localScale.y), div(p.z, m_localScale.z)};
}

void Transform::SetPosition(Vector3 p) { SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(p) : p); }

Quaternion Transform::Rotation() const { return m_parent ? m_parent->Rotation() * m_localRotation : m_localRotation; }

void Transform::SetRotation(Quaternion q) { SetLocalRotation(m_parent ? m_parent->Rotation().Inverse() * q : q); }

Vector3 Transform::LossyScale() const {
    return m_parent ? Vector3::Scale(m_parent->LossyScale(), m_localScale) : m_localScale;
}

Matrix4 Transform::LocalToWorldMatrix() const {
    return m_parent ? m_parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
    // The delta turns with the object but is not scaled, so a Self step of 1 covers one world
    // unit.
    if (relativeTo == Space::Self) delta = TransformDirection(delta);
    SetPosition(Position() + delta);
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self)
        SetLocalRotation(m_localRotation * q);
    else
        SetRotation(q * Rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self)
        SetLocalRotation(m_localRotation * q);
    else
        SetRotation(q * Rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 dir = worldPoint - Position();
    if (dir.SqrLength() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::DetachFromParent() {
    if (!m_parent) return;
    ++s_hierarchyVersion;
    // Must run while m_parent is still set, so the old chain learns that it lost a subtree.
    m_parent->TouchReach();
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorldPlacement) {
    if (parent == m_parent) return;
    if (parent == this || (parent && parent->IsChildOf(*this))) {
        Log::Error("cannot parent '", m_owner.Name(), "' under its own descendant");
        return;
    }
    // Read before detaching, since all three depend on the old parent.
    Vector3 worldPos = Position();
    Quaternion worldRot = Rotation();
    Vector3 worldScale = LossyScale();
    DetachFromParent();
    // DetachFromParent returns early for a root, so the new link is counted here as well.
    ++s_hierarchyVersion;
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    if (parent) parent->TouchReach();
    if (keepWorldPlacement) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
        // World scale 6 under a parent scale of 2 becomes 3; under a parent scale of 0 the world
        // scale is kept as the local one.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        m_localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    Touch();
    m_owner.RefreshActive();
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return m_children[static_cast<size_t>(index)];
}

// Each part is matched against direct children only: "Arm/Hand" looks for Arm here, then Hand
// under it. The first sibling with the name wins, with no backtracking; objects awaiting
// destruction are skipped, and a missing part gives null.
Transform* Transform::Find(const std::string& path) const {
    const Transform* current = this;
    size_t start = 0;
    while (current && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* child : current->m_children)
            if (child->m_owner.Name() == part && !child->m_owner.DestroyRequested()) {
                next = child;
                break;
            }
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(current == this ? nullptr : current);
}

int Transform::GetSiblingIndex() const {
    if (!m_parent) return 0;
    auto& siblings = m_parent->m_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_parent) return;
    ++s_hierarchyVersion;
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // Clamped after the removal, so the index is the final place: of four siblings three remain,
    // and 9 becomes 3, the end.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (m_parent) SetSiblingIndex(static_cast<int>(m_parent->m_children.size()));
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &other) return true;
    return false;
}

} // namespace engine
