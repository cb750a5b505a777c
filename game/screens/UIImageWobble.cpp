/*
 * Start records the rest position and size, then Update turns MoveValue and MoveTime into a step
 * for either Swing or Bob. Both keep their direction in MovePingpong, but true means a growing
 * angle in Swing and downward movement in Bob.
 */
#include "game/screens/UIImageWobble.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

void UIImageWobble::Start() {
    engine::RectTransform* rect = GetComponent<engine::RectTransform>();
    UIElementRectTransform = rect;
    if (!rect) return;
    UIDefaultAnchoredPosition = rect->AnchoredPosition();
    UIDefaultSizeDelta = rect->SizeDelta();
}

void UIImageWobble::Update() {
    if (MoveTime == 0) return; // no speed to swing at
    // With MoveValue 10 and MoveTime 1 the speed is 20 per second, so going from -10 to +10 takes
    // one second.
    float step = engine::Time::DeltaTime() * (MoveValue / MoveTime * 2);
    if (IsRotate) Swing(step);
    else if (engine::RectTransform* rect = UIElementRectTransform.Get()) Bob(*rect, step);
}

void UIImageWobble::Swing(float step) {
    // The angle as the rotation reads back, in [0, 360).
    float angle = GetTransform().LocalRotation().EulerAngles().z;
    if (MovePingpong) {
        TheOffsetValue += step;
        if (angle > MoveValue && angle < 180) MovePingpong = false;
    } else {
        TheOffsetValue -= step;
        // A rotation of -11 degrees reads back as 349, which is below 360 - 10; the test against
        // 180 keeps small positive angles from counting as past the negative limit.
        if (angle < 360 - MoveValue && angle > 180) {
            if (Loop) MovePingpong = true;
            else TheOffsetValue = 0;
        }
    }
    GetTransform().SetLocalEulerAngles({0, 0, TheOffsetValue});
}

void UIImageWobble::Bob(engine::RectTransform& rect, float step) {
    float move;
    if (MovePingpong) {
        move = -step;
        if (rect.AnchoredPosition().y < UIDefaultAnchoredPosition.y - MoveValue) MovePingpong = false;
    } else {
        move = step;
        if (rect.AnchoredPosition().y > UIDefaultAnchoredPosition.y + MoveValue) {
            if (Loop) {
                MovePingpong = true;
            } else {
                rect.SetAnchoredPosition(UIDefaultAnchoredPosition);
                rect.SetSizeDelta(UIDefaultSizeDelta);
                // The element is already back at its start, so the shared update below must add
                // nothing.
                move = 0;
            }
        }
    }
    rect.SetAnchoredPosition({UIDefaultAnchoredPosition.x, rect.AnchoredPosition().y + move});
    rect.SetSizeDelta(UIDefaultSizeDelta);
}

} // namespace game
