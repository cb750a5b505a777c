// Eased tween of a screen element's anchored position (two axes), one component
// per element, reused by every move. Started through BTool::MoveUIAnchored.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "game/toolkit/BTween.h"

namespace game {

class StartMoveUIAnchored : public engine::Component {
public:
    class OneAxis {
    public:
        float b = 0;
        float c = 0;
        bool canGo = false;
    };

    BTween::EndHandler EndEvent;

    // A non-positive time jumps at once (disabled axes keep their value) and calls nothing.
    void Move(engine::Vector2 toPos, float time, BTween::EaseType method, BTween::EndHandler endEvent,
              bool xEnable, bool yEnable);
    void StopMove();

    bool IsRunning() const { return Enabled() && bTween != nullptr; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The element's rect transform, fetched again while it is missing.
    engine::RectTransform* Rect();

    std::unique_ptr<BTween> bTween;
    engine::Vector2 toPos{};
    engine::Handle<engine::RectTransform> trans;
    OneAxis xAxis, yAxis;
    float t = 0;
    float d = 0;
};

} // namespace game
