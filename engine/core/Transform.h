// Placement of a GameObject: local position, rotation and scale under an
// optional parent. Local Euler angles that were set directly read back exactly
// as set (signed, unwrapped); angles derived from a rotation read in [0, 360).
#pragma once

#include <string>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return m_owner; }

    // Local placement.
    Vector3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vector3 p);
    Quaternion LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(Quaternion q);
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(Vector3 degrees);
    Vector3 LocalScale() const { return m_localScale; }
    void SetLocalScale(Vector3 s);

    // World placement.
    Vector3 Position() const;
    void SetPosition(Vector3 p);
    Quaternion Rotation() const;
    void SetRotation(Quaternion q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // Product of the scales up the chain (ignores skew from rotated non-uniform parents).
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }

    void Translate(Vector3 delta, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::Up());

    // Up or down the chain one node at a time: cheaper than building matrices.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Rotation().Inverse() * world; }
    Vector3 TransformVector(Vector3 local) const { return LocalToWorldMatrix().MultiplyVector(local); }

    Matrix4 LocalMatrix() const { return Matrix4::TRS(m_localPosition, m_localRotation, m_localScale); }
    Matrix4 LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

    // Hierarchy. keepWorldPlacement = true keeps the world pose (re-deriving
    // local values); false keeps the local values as they are.
    Transform* Parent() const { return m_parent; }
    void SetParent(Transform* parent, bool keepWorldPlacement = true);
    Transform& Root();
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return m_children; }
    // Finds a descendant by name, or by a path of names separated by '/'.
    Transform* Find(const std::string& path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform& other) const;

    // Bumped on every change of this transform's own local values or parent
    // (not its ancestors'); a cheap first check for systems that mirror poses.
    unsigned Version() const { return m_version; }
    // Bumped whenever any transform gains, loses or changes its parent: caches of
    // values that hang on the parent chain (UI rectangles) check it.
    static unsigned HierarchyVersion() { return s_hierarchyVersion; }
    // Bumped whenever something below this transform changes that decides how far
    // from its origin the parts under it can be: a descendant's local position or
    // scale, the tree under it, which objects there are active, their components or
    // whether those are enabled. Rotations leave it alone (a spinning wheel keeps it).
    std::uint64_t ReachVersion() const { return m_reachVersion; }
    // This transform and its ancestors take a new ReachVersion.
    void TouchReach() {
        for (Transform* t = this; t; t = t->m_parent) ++t->m_reachVersion;
    }

private:
    friend class GameObject;
    friend class Runtime;
    void Touch() { ++m_version; }
    void DetachFromParent();

    GameObject& m_owner;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vector3 m_localPosition{};
    Quaternion m_localRotation{};
    Vector3 m_localScale{1, 1, 1};
    // Euler angles as last set by SetLocalEulerAngles; valid while m_eulerSet.
    Vector3 m_localEuler{};
    bool m_eulerSet = false;
    unsigned m_version = 0;
    std::uint64_t m_reachVersion = 0;
    static inline unsigned s_hierarchyVersion = 0;
};

} // namespace engine
