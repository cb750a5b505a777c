// Eased tween of an object's local scale, one component per object. There is
// no instant branch: a time of 0 lands on the next frame and calls back. The
// object's FitScreen is off for the tween's duration so it cannot restore a size.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/toolkit/BTween.h"

namespace game {

class FitScreen;

class StartScale : public engine::Component {
public:
    class OneAxis {
    public:
        float b = 0;
        float c = 0;
        bool canGo = false;
    };

    BTween::EndHandler EndEvent;

    void Scale(engine::Vector3 toScale, float time, BTween::EaseType method, BTween::EndHandler endEvent);
    void StopScale();

    bool IsRunning() const { return Enabled() && bTween != nullptr; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    std::unique_ptr<BTween> bTween;
    engine::Vector3 toScale{};
    OneAxis xAxis, yAxis, zAxis;
    float t = 0;
    float d = 0;
    engine::Handle<FitScreen> fitScreen;
};

} // namespace game
