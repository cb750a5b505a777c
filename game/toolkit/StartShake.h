// Jitters an object around the local position it had when the component was
// created, optionally popping its scale to 1.2 times its rest scale for the
// duration. One per object; started through BTool::Shake.
#pragma once

#include "engine/core/Math.h"
#include "game/toolkit/BBehaviour.h"
#include "game/toolkit/BTween.h"

namespace game {

class StartShake : public BBehaviour {
public:
    BTween::EndHandler EndEvent;

    // `offset` is a share of the screen height (× 0.002): the jitter radius.
    void Shake(float offset, float time, bool useScale, BTween::EndHandler endEvent);
    // Back to rest at once (scale too, with useScale); no callback.
    void StopShake();

    engine::Vector3 DefaultPos() const { return defaultPos; }
    engine::Vector3 DefaultScale() const { return defaultScale; }
    float TimeLeft() const { return shakerTimer; }

protected:
    void Awake() override;
    void BStep() override;
    void OnDestroy() override;

private:
    engine::Vector3 defaultPos{};
    engine::Vector3 defaultScale{};
    float shakerTimer = 0;
    engine::Vector3 shakerOffset{};
    float offset = 0;
    bool useScale = false;
};

} // namespace game
