// The rider the player controls (index 0, driven by EnginePower): opens the
// first race of the scene, builds its motorbike from the equipped items, turns
// the first touch into throttle and steering, and reacts to props with alert
// panels, sounds and a haptic pulse.
#pragma once

#include "engine/core/Event.h"
#include "game/riders/Player.h"

namespace game {

class GamePlayer : public Player {
public:
    // Strengths as fractions of PowerEngineSpeed.
    static constexpr float LiftedThrottle = 0.6f;
    static constexpr float FlyForce = 600;
    static constexpr float FlySpeed = 0.8f;
    static constexpr float SpeedUpSpeed = 0.3f;
    static constexpr float SpeedDownSpeed = -0.2f;
    static constexpr float RetardSpeed = -0.4f;
    static constexpr float InvincibleSpeed = 0.6f;
    static constexpr float InvincibleTime = 3;
    static constexpr float StayPutTime = 1;
    static constexpr float BubbleLiftTime = 0.4f;
    static constexpr float SteerPerPixel = 0.01f; // world units of sideways step per pixel of finger travel
    static constexpr float KeySteerSpeed = 6;     // world units per second while Left or Right is held

    bool stayput = false;    // the bubble hold: touch input is ignored
    bool invincible = false; // debuffs and obstacles do nothing

    void Preparation() override;
    void AddBuff(BuffType buffType) override;
    void AddDebuff(BuffType buffType) override;
    void StayPut(bool on) override;
    void Retard() override;
    void Invincible(bool on) override;

    // Rebuilds the motorbike from the equipped body and wheels (at the start and
    // whenever the equipment screen closes, in any phase).
    void UpdateMotorbikeMesh();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Sequence StartRace();
    engine::Sequence InvincibleRun();
    void TouchControl();
    // Desktop keys beside touch: Space or Up held is the held finger, Left/Right steer.
    void KeyControl();

    int m_touchFinger = -1;   // the finger TouchControl has decided about
    bool m_touchOnUi = false; // it came down on the screen's controls
    int m_invincibleRuns = 0; // names each run apart, so a new one leaves the others running
    engine::Subscription m_updateEquipsModels; // rebuilds the bike when the equipment screen closes
};

} // namespace game
