// Drag-to-scroll list for screen interfaces. The component sits on a content
// object under a masked parent, lays item objects out in a grid (SetPos) and
// follows the first touch (the desktop mouse is finger 0). Free horizontal and
// free vertical modes keep the release's inertia and pull back elastically at
// the ends; the paged mode snaps to whole pages and reports page changes.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace game {

class BScroll : public engine::Component {
public:
    enum class Type : std::int32_t { FreeHorizontal = 0, FreeVertical = 1, Page = 2 };
    // Called with the new page index.
    using OnPageChangeDetegate = engine::Event<int>;

    Type type = Type::FreeHorizontal;
    engine::Vector2 itemSize{100, 100}; // before the item scale, in content units
    float colSpace = 10;                // gap between columns, and the left margin
    float rowSpace = 10;                // gap between rows, and the top margin
    float pageSpace = 20;               // extra gap between pages
    int rowCount = 1;                   // rows per page; the layout sets it in FreeVertical
    int colCount = 1;
    int pageCount = 1;
    float endLimit = 0;                 // far scroll limit of the free modes; set by the layout
    float dragSpeed = 1;                // content units per pixel dragged
    // A press starts a drag only inside these shares of the screen; 0 is no limit on that side.
    float touchLimitL = 0, touchLimitR = 0, touchLimitT = 0, touchLimitB = 0;
    OnPageChangeDetegate OnPageChangeEvent;

    // Makes the items children of the content and lays them out from the mask's top-left corner.
    void SetPos(const std::vector<engine::Transform*>& items, engine::Vector3 itemScale);
    void PriviousPage();
    void NextPage();
    // Any index is taken, in range or not.
    void SetPageIndex(int index);
    void LocateToPoxX(float x);
    void LocateToPoxY(float y);
    // While locked nothing moves: no input, no inertia, no snapping.
    void Lock(bool b);

    int CurrentPageIndex() const { return currPageIndex; }
    bool IsTouching() const { return isTouching; }
    engine::Vector3 TouchDelta() const { return crrTouchDelta; }
    engine::Vector2 MaskSize() const { return maskSize; }
    engine::Vector2 PageSize() const { return pageSize; }

    static constexpr float backSpeed = 0.35f;            // share of the way to a limit or page made good per frame
    static constexpr float dragLengByScreenScale = 0.05f; // page swipe threshold, share of the screen width

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Press(engine::Vector3 p);
    void Drag(engine::Vector3 p);
    void Release(engine::Vector3 p);
    void Settle();
    float Elastic(float q, float m) const;
    void RaisePageChange() const { OnPageChangeEvent.Raise(currPageIndex); }

    engine::Vector2 maskSize{};
    engine::Vector2 pageSize{};
    bool isTouching = false;
    engine::Vector3 crrTouchDelta{};
    engine::Vector3 downPos{};
    engine::Vector3 previousPos{};
    int currPageIndex = 0;
    bool isLock = false;
};

} // namespace game
