// A computer rider (indices 1 to 5, driven by EngineAI). Its engine moves it
// along the drum relative to the human; the rider picks its sideways motion with
// a small behaviour machine, keeps itself on the road, reacts to props with its
// own strengths and without alerts, and yields when the human rams it from behind.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/riders/AIBehavior.h"
#include "game/riders/Player.h"

namespace game {

class AIPlayer : public Player {
public:
    // Strengths as fractions of PowerEngineSpeed.
    static constexpr float FlyForce = 40;
    static constexpr float FlySpeed = 0.5f;
    static constexpr float SpeedUpSpeed = 0.5f;
    static constexpr float SpeedDownSpeed = -0.3f;
    static constexpr float RetardSpeed = -0.8f;
    static constexpr float InvincibleSpeed = 0.3f;
    static constexpr float InvincibleTime = 2;
    static constexpr float StayPutTime = 3;
    static constexpr float BubbleLiftTime = 0.5f;
    static constexpr float SlideSpeed = 8;        // sideways units per second in `random`
    static constexpr float FirstRigidTime = 10;   // straight riding after the start
    static constexpr float BehaviourTime = 2;     // each later behaviour, unless a slide is shorter
    static constexpr float NoTarget = -100;       // randomTarget when none is chosen
    static constexpr float DriftTolerance = 0.1f; // along-road offset the road keeper leaves alone
    static constexpr float SinkTolerance = -0.2f;
    static constexpr float DriftReturnRate = 2; // share of the offset removed per second
    static constexpr float StartPivotAngle = 45;
    static constexpr float RamPush = 0.1f;    // sideways step per contact report
    static constexpr int RamsBeforeKnock = 6; // the 7th report in a row knocks the rider back
    static constexpr float RamForget = 0.2f;  // seconds without contact that clear the count

    engine::Handle<engine::GameObject> TransformCenter; // the rider's pivot on the drum axis
    AIBehavior m_AIBehavior = AIBehavior::rigid;
    float sustainTime = 0;
    float randomTarget = NoTarget;
    float maxTime = FirstRigidTime;
    int xPoint = 0;                                  // grid lane
    engine::Handle<engine::GameObject> DebuffEffect; // the bubble of the current hold
    bool invincible = false;
    int CollisionCount = 0;

    void Preparation() override;
    void AddBuff(BuffType buffType) override;
    void AddDebuff(BuffType buffType) override;
    void StayPut(bool on) override;
    void Retard() override;
    void Invincible(bool on) override;
    void CollisionStay(Player* human) override;

    // Character and motorbike (body PlayerIndex + 1, two random wheels).
    void UpdateMotorbikeMesh();
    // One frame of the behaviour machine and of the road keeper.
    void BehaviourStep(float deltaTime);
    void RoadKeeper(float deltaTime);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Sequence InvincibleRun();
    engine::Sequence ForgetRams();
    void ColliderRetard();
    void NextBehaviour();

    engine::Handle<engine::GameObject> m_invincibleEffect;
};

} // namespace game
