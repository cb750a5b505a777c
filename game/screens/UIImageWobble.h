// A swinging (IsRotate) or bobbing element. With Loop it swings between
// -MoveValue and +MoveValue degrees, or bobs MoveValue units up and down around
// where it was shown; without Loop it sweeps one way and snaps back, again and
// again. A full swing takes MoveTime seconds.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace game {

class UIImageWobble : public engine::Component {
public:
    float MoveValue = 10;  // degrees (swing) or canvas units (bob)
    float MoveTime = 1;    // seconds per full swing
    bool IsRotate = false;
    bool Loop = true;

    engine::Handle<engine::RectTransform> UIElementRectTransform;
    engine::Vector2 UIDefaultAnchoredPosition{};
    engine::Vector2 UIDefaultSizeDelta{};
    float TheOffsetValue = 0;
    bool MovePingpong = false;

protected:
    void Start() override;
    void Update() override;

private:
    void Swing(float step);
    void Bob(engine::RectTransform& rect, float step);
};

} // namespace game
