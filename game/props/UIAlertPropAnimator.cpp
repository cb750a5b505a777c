/*
 * Starts the rise and schedules the removal together in Start, while Update fades the images frame
 * by frame.
 */
#include "game/props/UIAlertPropAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/toolkit/BTool.h"

namespace game {

using namespace engine;

void UIAlertPropAnimator::Start() {
    if (auto* rect = GetComponent<RectTransform>()) {
        rect->SetAnchoredPosition3D({0, 0, 0});
        rect->SetSizeDelta({0, 0});
    }
    GetTransform().SetLocalScale(Vector3::One());
    BTool::MoveUIAnchored(GetTransform(), {0, Rise}, Life, BTween::EaseType::Linear);
    Destroy(&GetGameObject(), Life);
    // Replaces any alpha set through the template, so the fade stays in step with Life.
    alpha = 2;
}

void UIAlertPropAnimator::Update() {
    // Starting from 2, alpha reaches 1 at 0.5 s and 0 at 1 s, when the removal is due.
    alpha -= FadeRate * Time::DeltaTime();
    for (const Handle<RawImage>& image : rawImages)
        if (RawImage* i = image.Get()) i->color = Color(1, 1, 1, alpha);
}

} // namespace game
