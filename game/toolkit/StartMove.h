// Eased tween of an object's position (world or local), one component per
// object, reused by every move. Started through BTool::Move; read BTool.h first.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/toolkit/BTween.h"

namespace game {

class StartMove : public engine::Component {
public:
    // Start value, change and whether the axis moves at all.
    class OneAxis {
    public:
        float b = 0;
        float c = 0;
        bool canGo = false;
    };

    BTween::EndHandler EndEvent;

    // A non-positive time jumps at once, calls nothing and leaves a running
    // tween alone; axes whose flag is clear keep their value (local space only).
    void Move(engine::Vector3 toPos, float time, bool useWorldPos, BTween::EaseType method,
              BTween::EndHandler endEvent, bool xEnable, bool yEnable, bool zEnable);
    // Ends the tween where it is; no callback.
    void StopMove();

    bool IsRunning() const { return Enabled() && bTween != nullptr; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    engine::Vector3 Read() const;
    void Write(engine::Vector3 p) const;

    std::unique_ptr<BTween> bTween;
    engine::Vector3 toPos{};
    OneAxis xAxis, yAxis, zAxis;
    bool useWorldPos = false;
    float t = 0;
    float d = 0;
};

} // namespace game
