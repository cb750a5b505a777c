// The placement of a UI object, laid out as Unity's RectTransform: anchors are
// fractions of the parent's rectangle, size = (anchorMax - anchorMin) x parent
// size + sizeDelta, and the pivot sits at the anchor reference point plus the
// anchored position. The object's Transform keeps local rotation and scale and
// mirrors the laid-out local position; a local position written to the Transform
// directly (tweens, scrolling) is adopted as the new anchored position.
// UI world space is screen pixels under a screen-space canvas (Canvas.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform final : public Component {
public:
    RectTransform();
    ~RectTransform() override;

    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    // The object's rect transform, added when it has none.
    static RectTransform* Ensure(GameObject& object);
    // A new object with a rect transform, under `parent` when given.
    static RectTransform* Create(const std::string& name, Transform* parent = nullptr);

    // The rect transform of the parent object; null at the top of a UI tree.
    RectTransform* ParentRect() const;

    Vector2 AnchorMin() const { return m_anchorMin; }
    Vector2 AnchorMax() const { return m_anchorMax; }
    Vector2 Pivot() const { return m_pivot; }
    Vector2 SizeDelta() const { return m_sizeDelta; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);

    // Position of the pivot relative to the anchor reference point; z is the Transform's local z.
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    Vector3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 p);
    // Lower-left and upper-right corners relative to the anchors (Unity's offsetMin/offsetMax).
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // Own rectangle in local space (the pivot is at the origin).
    engine::Rect Rect() const;
    // Where the anchors place the pivot before the anchored position, in the parent's local space.
    Vector2 AnchorReferencePoint() const;

    // Keeps the anchors and sets sizeDelta so the rectangle has `size` along the axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge, `inset` away from it, with `size` along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Corners in UI world space, counter-clockwise from the lower-left one.
    std::array<Vector3, 4> GetWorldCorners() const;
    // Axis-aligned bounds of the world corners (screen pixels under a screen-space canvas).
    engine::Rect ScreenBounds() const;
    // Exact test in the rectangle's own plane, so rotated and scaled rectangles work.
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // The screen point in the rectangle's local space; empty when the rectangle is scaled to nothing.
    static std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint);

    // Brings the Transform up to date: its ancestors first (canvas root included),
    // then this object. Reads above do it themselves.
    void Refresh() const;
    // Adopts direct Transform writes and rewrites the local position, here and
    // below (the UI system's layout pass).
    void LayoutSubtree() const;

private:
    friend class Canvas;
    // A root canvas drives its rectangle to the screen (Canvas.cpp).
    void DriveAsCanvasRoot(Vector2 size, Vector3 worldCenter, float scale);

    Vector2 ParentSize() const;
    // Takes a local position written to the Transform by someone else.
    void Adopt() const;
    // Writes the laid-out local position to the Transform.
    void Write() const;
    template <class Change> void ChangeShape(Change change);

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_sizeDelta{100, 100};
    mutable Vector2 m_anchored{};
    mutable Vector3 m_written{};     // the local position this component last wrote
    mutable bool m_hasWritten = false;
    // Rect() and ParentRect() remembered until any rectangle's shape or the
    // hierarchy changes, so a layout pass works each one out once, top down.
    mutable engine::Rect m_rect{};
    mutable std::uint64_t m_rectStamp = 0;
    mutable RectTransform* m_parentRect = nullptr;
    mutable std::uint64_t m_parentStamp = 0;
};

} // namespace engine
