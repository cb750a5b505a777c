/*
 * Moves a target by a stored position rather than reading it back each frame, while keepTime,
 * shared by Update and CloseUI, decides when the object goes.
 */
#include "game/screens/UIImageHorizontalMove.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

void UIImageHorizontalMove::Start() {
    if (engine::RectTransform* target = RectTransformTarget.Get()) {
        engine::Vector2 p = target->AnchoredPosition();
        pointX = p.x;
        pointY = p.y;
    }
}

void UIImageHorizontalMove::Update() {
    float dt = engine::Time::DeltaTime();
    float step = dt * speed;
    if (leftRight) pointX -= step;
    else pointX += step;
    if (engine::RectTransform* target = RectTransformTarget.Get()) target->SetAnchoredPosition({pointX, pointY});
    // Tested after the move, so the target can overshoot by up to one step: at speed 200 and a
    // 0.02 s frame, that is 4 units.
    if (leftRight && pointX < -maxPositionPoint) leftRight = false;
    else if (!leftRight && pointX > maxPositionPoint) leftRight = true;

    keepTime += dt;
    if ((keepTime > kMinLife && canDestory) || keepTime > kMaxLife) engine::Destroy(&GetGameObject());
}

void UIImageHorizontalMove::CloseUI() {
    if (keepTime < kMinLife) {
        // Update does the destroying once keepTime passes kMinLife.
        canDestory = true;
        if (engine::UiImage* image = ImageButton.Get()) image->raycastTarget = false;
    } else {
        engine::Destroy(&GetGameObject());
    }
}

} // namespace game
