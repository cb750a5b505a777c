// An element that patrols left and right between -maxPositionPoint and
// +maxPositionPoint, and goes away by itself: after 25 seconds at the latest,
// or at the 2-second mark when closed before it (touches are ignored from the
// moment it is closed).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/screens/DialogPlacement.h"

namespace game {

class UIImageHorizontalMove : public engine::Component {
public:
    static constexpr float kMinLife = 2;
    static constexpr float kMaxLife = 25;

    float speed = 200;            // canvas units per second
    float maxPositionPoint = 300; // turning distance from the centre
    engine::Handle<engine::RectTransform> RectTransformTarget;
    engine::Handle<engine::UiImage> ImageButton;

    float pointX = 0;
    float pointY = 0;
    bool leftRight = false; // moving left
    float keepTime = 0;     // seconds alive
    bool canDestory = false;

    // Before 2 seconds: ignore touches from now on and go at the 2-second mark; later: go now.
    void CloseUI();

protected:
    // The dialog placement, the first time it is shown (before its first frame is drawn).
    void OnEnable() override { m_placement.OnShown(*this); }
    // Remembers where the target starts.
    void Start() override;
    void Update() override;

private:
    FirstShowPlacement m_placement;
};

} // namespace game
