// A self-creating haptics component: one instance on a persistent object named
// "VibrationController" that opens the haptics back end when made, releases it
// when destroyed, and plays whichever pattern it is asked for. SoundEmitter::Haptic
// is what the game itself uses.
#pragma once

#include "engine/audio/HapticsBackend.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class VibrationController : public engine::Component {
public:
    // The switch for this controller's pulses; on at every launch.
    static bool Vibrate;

    // Made on first use (and again after its object has been destroyed); null without a runtime.
    static VibrationController* Instance();

    // Plays `patternKind` when Vibrate is on.
    void Haptic(engine::HapticPattern patternKind);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static engine::Handle<VibrationController> s_instance;
};

} // namespace game
