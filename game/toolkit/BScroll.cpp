/*
 * Lays items out around the centre of a mask and moves their parent, the content, by touch. Update
 * feeds the first touch to Press, Drag and Release; while no drag is held, Settle glides the
 * content toward the current page in Page mode, or by decaying inertia and Elastic's pull in the
 * free modes. Page changes only set the index and raise the event, and Settle does the moving.
 * SetPos has to run first, since it measures the mask and sets the page width and end limit used
 * later.
 */
#include "game/toolkit/BScroll.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {
constexpr float kInertiaDecay = 0.2f; // the release's delta keeps 80 % per frame
// Motion left below this (content units, far under a pixel) stops outright: a
// geometric decay alone takes hundreds of frames to reach zero in floats, and the
// list would keep the screen redrawing for movement no one can see.
constexpr float kScrollRestEpsilon = 0.01f;

// Landing on the target itself, not merely near it, lets the exact comparisons in Settle and
// Elastic come out equal, which ends the movement.
float ScrollSnapped(float value, float target) {
    return std::abs(value - target) < kScrollRestEpsilon ? target : value;
}
}

void BScroll::OnEnable() { crrTouchDelta = {}; }

void BScroll::SetPos(const std::vector<engine::Transform*>& items, engine::Vector3 itemScale) {
    engine::Transform& trans = GetTransform();
    // The mask is measured only while its size is still zero; later layouts reuse the size found
    // first.
    if (maskSize.x == 0 && maskSize.y == 0) {
        engine::Transform* parent = trans.Parent();
        engine::GameObject* maskObject = parent ? &parent->GetGameObject() : nullptr;
        const bool hasMask = maskObject && (maskObject->GetComponent<engine::Mask>() ||
                                            maskObject->GetComponent<engine::RectMask2D>());
        if (hasMask) {
            const auto* rect = maskObject->GetComponent<engine::RectTransform>();
            const engine::Vector2 size = rect ? rect->Rect().Size() : engine::Vector2{};
            maskSize = size * maskObject->GetTransform().LocalScale().x;
        } else {
            engine::Log::Error("BScroll的父级找不到Mask");
        }
    }

    const float w = itemSize.x * itemScale.x, h = itemSize.y * itemScale.y;
    const float stepX = w + colSpace, stepY = h + rowSpace;
    // Positions are item centres measured from the content's origin, taken as the mask's centre.
    // With a mask 400 wide, items 100 wide and colSpace 10, x0 = 10 + 50 - 200 = -140 and stepX =
    // 110.
    const float x0 = colSpace + w / 2 - maskSize.x / 2;
    const float y0 = maskSize.y / 2 - h / 2 - rowSpace;
    auto place = [&](size_t index, float x, float y) {
        engine::Transform* item = items[index];
        // A null entry is skipped but keeps its cell, so the items after it do not move up.
        if (!item) return;
        item->SetParent(&trans);
        item->SetLocalScale(itemScale);
        item->SetLocalPosition({x, y, 0});
    };
    const int count = static_cast<int>(items.size());

    switch (type) {
    case Type::Page: {
        // Three columns at a step of 110 and pageSpace 20 make a page 20 + 330 = 350 wide; Settle
        // multiplies the same width by the page index.
        pageSize.x = pageSpace + stepX * colCount;
        int index = 0;
        // Items short of pages × rows × columns leave the last places empty.
        for (int p = 0; p < pageCount; ++p)
            for (int j = 0; j < rowCount; ++j)
                for (int k = 0; k < colCount; ++k, ++index)
                    if (index < count) place(index, x0 + p * pageSize.x + k * stepX, y0 - j * stepY);
        break;
    }
    case Type::FreeVertical: {
        rowCount = colCount > 0 ? count / colCount : 0;
        // The far margin is the column gap, as the layout has always had it.
        endLimit = colSpace + stepY * rowCount - maskSize.y;
        for (int r = 0; r < rowCount; ++r)
            for (int k = 0; k < colCount; ++k) place(r * colCount + k, x0 + k * stepX, y0 - r * stepY);
        break;
    }
    case Type::FreeHorizontal: {
        // Scrolling forward moves the content left, so this limit is negative: ten items at a step
        // of 110 in a mask 400 wide give 400 - 1100 - 10 = -710.
        endLimit = maskSize.x - stepX * count - colSpace;
        for (int i = 0; i < count; ++i) place(i, x0 + i * stepX, y0);
        break;
    }
    }
    RaisePageChange();
}

void BScroll::PriviousPage() {
    currPageIndex -= 1;
    if (currPageIndex < 0) currPageIndex = pageCount - 1;
    RaisePageChange();
}

void BScroll::NextPage() {
    currPageIndex += 1;
    // Stepping past the last page wraps to the first, while a swipe in Release stops at the ends.
    if (currPageIndex > pageCount - 1) currPageIndex = 0;
    RaisePageChange();
}

void BScroll::SetPageIndex(int index) {
    currPageIndex = index;
    RaisePageChange();
}

void BScroll::LocateToPoxX(float x) {
    // Without this, inertia from an earlier drag would carry the content away from the place just
    // set.
    crrTouchDelta = {};
    engine::Transform& trans = GetTransform();
    engine::Vector3 p = trans.LocalPosition();
    p.x = x;
    trans.SetLocalPosition(p);
}

void BScroll::LocateToPoxY(float y) {
    crrTouchDelta = {};
    engine::Transform& trans = GetTransform();
    engine::Vector3 p = trans.LocalPosition();
    p.y = y;
    trans.SetLocalPosition(p);
}

void BScroll::Lock(bool b) { isLock = b; }

void BScroll::Update() {
    if (isLock) return;
    if (engine::Input::TouchCount() > 0) {
        const engine::Touch touch = engine::Input::GetTouch(0);
        const engine::Vector3 p{touch.position.x, touch.position.y, 0};
        switch (touch.phase) {
        case engine::TouchPhase::Began: Press(p); break;
        case engine::TouchPhase::Moved: Drag(p); break;
        case engine::TouchPhase::Ended: Release(p); break;
        case engine::TouchPhase::Stationary:
        case engine::TouchPhase::Canceled: break;
        }
    }
    // Release clears isTouching, so settling starts in the very frame the finger lifts.
    if (!isTouching) Settle();
}

void BScroll::Press(engine::Vector3 p) {
    const float sw = static_cast<float>(engine::App::ScreenWidth());
    const float sh = static_cast<float>(engine::App::ScreenHeight());
    isTouching = true;
    // Each limit can only refuse the press: with touchLimitL = 0.2 on a screen 1000 pixels wide, a
    // press at x = 150 is refused. A refused press returns before the delta is cleared, so running
    // inertia goes on.
    if (touchLimitL != 0 && p.x < touchLimitL * sw) isTouching = false;
    if (touchLimitR != 0 && p.x > touchLimitR * sw) isTouching = false;
    if (touchLimitT != 0 && p.y > touchLimitT * sh) isTouching = false;
    if (touchLimitB != 0 && p.y < touchLimitB * sh) isTouching = false;
    if (!isTouching) return;
    crrTouchDelta = {};
    downPos = previousPos = p;
}

void BScroll::Drag(engine::Vector3 p) {
    if (!isTouching) return;
    crrTouchDelta = (p - previousPos) * dragSpeed;
    previousPos = p;
    engine::Transform& trans = GetTransform();
    engine::Vector3 local = trans.LocalPosition();
    if (type == Type::FreeVertical)
        local.y += crrTouchDelta.y;
    else
        local.x += crrTouchDelta.x;
    trans.SetLocalPosition(local);
}

void BScroll::Release(engine::Vector3 p) {
    const bool wasDragging = isTouching;
    isTouching = false;
    // Only a drag that started inside the touch area can turn the page.
    if (type != Type::Page || !wasDragging) return;
    const float dx = p.x - downPos.x;
    // On a screen 1000 pixels wide the swipe must exceed 50 pixels. Moving right pulls the earlier
    // page in, so it lowers the index.
    const float threshold = dragLengByScreenScale * static_cast<float>(engine::App::ScreenWidth());
    if (dx > threshold && currPageIndex > 0) {
        currPageIndex -= 1;
        RaisePageChange();
    } else if (-dx > threshold && currPageIndex < pageCount - 1) {
        currPageIndex += 1;
        RaisePageChange();
    }
}

void BScroll::Settle() {
    engine::Transform& trans = GetTransform();
    engine::Vector3 local = trans.LocalPosition();
    const engine::Vector3 before = local;
    if (type == Type::Page) {
        const float target = -pageSize.x * currPageIndex;
        local.x = ScrollSnapped(local.x + backSpeed * (target - local.x), target);
    } else {
        // Decay comes before use: a last delta of 10 moves the content by 8 in the first frame,
        // then by 6.4.
        crrTouchDelta += (engine::Vector3{} - crrTouchDelta) * kInertiaDecay;
        crrTouchDelta.x = ScrollSnapped(crrTouchDelta.x, 0);
        crrTouchDelta.y = ScrollSnapped(crrTouchDelta.y, 0);
        if (type == Type::FreeHorizontal)
            local.x = Elastic(local.x, crrTouchDelta.x);
        else
            local.y = Elastic(local.y, crrTouchDelta.y);
    }
    if (local.x != before.x || local.y != before.y) trans.SetLocalPosition(local);
}

float BScroll::Elastic(float q, float m) const {
    float pull = 0;
    if (type == Type::FreeHorizontal) {
        // Allowed: [endLimit, 0], or only 0 when the items are narrower than the mask.
        if (q > 0)
            pull = -q;
        else if (q < endLimit)
            pull = (endLimit > 0 ? 0 : endLimit) - q;
    } else {
        // Allowed: [0, endLimit], or only 0 when the items are shorter than the mask.
        if (q < 0)
            pull = -q;
        else if (q > endLimit)
            pull = (endLimit > 0 ? endLimit : 0) - q;
    }
    // Once the pull and the inertia are both spent the content sits exactly on its limit.
    if (std::abs(pull) < kScrollRestEpsilon && m == 0) return q + pull;
    // Twenty units past the limit and without inertia, the content comes back by 0.35 * 20 = 7 in
    // this frame and by 0.35 * 13 in the next.
    return q + backSpeed * pull + m;
}

} // namespace game
