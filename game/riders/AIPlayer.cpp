/*
 * Steers a computer rider sideways and applies race effects to it and its rivals. While the race
 * is in its Playing phase, each frame runs the current behaviour and then RoadKeeper, which
 * corrects whatever position that step left; in other phases only RoadKeeper runs. Buffs go
 * through AddBuff and either act on this rider's engine or reach other riders through their
 * AddDebuff, where invincibility can refuse them. Timed effects end by themselves, through an
 * Invoke or a sequence. Preparation puts the rider back on the grid and restarts the behaviour
 * timer.
 */
#include "game/riders/AIPlayer.h"

#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/audio/SoundEmitter.h"
#include "game/race/GameCentral.h"
#include "game/race/SceneControl.h"
#include "game/riders/EngineAI.h"
#include "game/toolkit/BTool.h"

namespace game {

using namespace engine;

namespace {

// Road units that one degree of pivot rotation stands for; RoadKeeper divides by it to turn an
// offset into an angle.
constexpr float kArcPerDegree = 2.2222f;

float SignOrZero(float v) { return static_cast<float>((v > 0) - (v < 0)); }

} // namespace

void AIPlayer::Awake() { UpdateMotorbikeMesh(); }

void AIPlayer::Start() { Register(); }

void AIPlayer::UpdateMotorbikeMesh() {
    LoadCharacter();
    const std::string wheel = "Equips/prefabMotorbikeWheel_";
    const int front = Random::Range(0, 18);
    const int back = Random::Range(0, 18);
    // The body follows the rider's index, so PlayerIndex 1 loads body 2, while the two wheels are
    // drawn independently and may differ.
    LoadMotorbike("Equips/prefabMotorbikeBody_" + std::to_string(PlayerIndex + 1), wheel + std::to_string(front),
                  wheel + std::to_string(back));
}

void AIPlayer::Preparation() {
    Transform& node = Node()->GetTransform();
    node.SetLocalPosition({static_cast<float>(xPoint), 0, 0});
    node.SetLocalEulerAngles({});
    node.SetLocalScale(Vector3::One());
    SetRoll(GridRoll);
    PlayState(AnimatorCharacterClip::init);
    if (GameObject* pivot = TransformCenter.Get()) {
        pivot->GetTransform().SetLocalPosition({0, -SceneControl::LANDRADIUS, 0});
        pivot->GetTransform().SetLocalEulerAngles({StartPivotAngle, 0, 0});
    }
    // Begins with a straight ride of FirstRigidTime, and with no lane drawn, so a slide left over
    // from an earlier race cannot carry on.
    m_AIBehavior = AIBehavior::rigid;
    sustainTime = 0;
    randomTarget = NoTarget;
    maxTime = FirstRigidTime;
    if (EngineBasic* engine = m_Engine.Get()) engine->Preparation();
}

void AIPlayer::Update() {
    const float dt = Time::DeltaTime();
    if (GameCentral::CurrentGameState() == GameState::Playing) BehaviourStep(dt);
    RoadKeeper(dt);
}

void AIPlayer::BehaviourStep(float deltaTime) {
    switch (m_AIBehavior) {
    case AIBehavior::rigid: randomTarget = NoTarget; break;
    case AIBehavior::random:
        // NoTarget marks a lane not drawn yet, so the draw happens once per slide. The target is
        // kept as an offset from the current x, and maxTime becomes the time needed to cover it:
        // an offset of -3 at a speed of 1.5 would take 2 s.
        if (randomTarget < NoTarget + 1) {
            randomTarget = Random::Range(-RoadHalfWidth, RoadHalfWidth) - Node()->GetTransform().LocalPosition().x;
            maxTime = std::fabs(randomTarget / SlideSpeed);
        }
        SetHorizontalMove(SignOrZero(randomTarget) * deltaTime * SlideSpeed);
        break;
    case AIBehavior::elude:
        if (maxTime < 3) maxTime = 7;
        break;
    case AIBehavior::cruise: break;
    }
    sustainTime += deltaTime;
    if (sustainTime > maxTime) NextBehaviour();
}

void AIPlayer::NextBehaviour() {
    // From rigid or random the draw covers only those two. The BehaviourTime set here stands for a
    // straight ride; a slide replaces it on its first step.
    const bool wide = m_AIBehavior == AIBehavior::elude || m_AIBehavior == AIBehavior::cruise;
    sustainTime = 0;
    randomTarget = NoTarget;
    maxTime = BehaviourTime;
    m_AIBehavior = static_cast<AIBehavior>(Random::Range(0, wide ? 4 : 2));
}

// Keeps the rider within the road's width, feeds along-road drift back to the pivot and lifts a
// sunken rider to height zero. The position is read again after each correction because the one
// before may have moved the node. Height above the road is left alone.
void AIPlayer::RoadKeeper(float deltaTime) {
    Transform& node = Node()->GetTransform();
    Vector3 p = node.LocalPosition();
    if (std::fabs(p.x) > RoadHalfWidth) SetHorizontalMove((p.x > 0 ? RoadHalfWidth : -RoadHalfWidth) - p.x);
    p = node.LocalPosition();
    if (std::fabs(p.z) > DriftTolerance) {
        // Hand the along-road offset back to the pivot, so the rider's place on the road stays.
        const float a = p.z * deltaTime * -DriftReturnRate;
        node.Translate({0, 0, a}, Space::Self);
        if (GameObject* pivot = TransformCenter.Get()) {
            Transform& t = pivot->GetTransform();
            // The node moves by a and the pivot turns the opposite way: an a of -2.2222 adds one
            // degree. Clamping keeps the pivot within the engine's own angle limits.
            const float angle = t.LocalEulerAngles().x + a / -kArcPerDegree;
            t.SetLocalEulerAngles({mathf::Clamp(angle, EngineAI::PivotMinAngle, EngineAI::PivotMaxAngle), 0, 0});
        }
    }
    p = node.LocalPosition();
    if (p.y < SinkTolerance) node.Translate({0, -p.y, 0}, Space::Self);
}

void AIPlayer::AddBuff(BuffType buffType) {
    EngineBasic* engine = m_Engine.Get();
    switch (buffType) {
    case BuffType::Fly:
        if (engine) engine->AddBuffFly(FlyForce, FlySpeed * PowerEngineSpeed);
        break;
    case BuffType::SpeedUp:
        if (engine) engine->AddSpeedUp(SpeedUpSpeed * PowerEngineSpeed);
        break;
    case BuffType::Bubble: {
        // The bubble goes to the leader, or to the second rider when this one leads. With fewer
        // than two ranked riders it has no target.
        const auto rank = GameCentral::Rank;
        if (rank.size() < 2) break;
        Player* victim = GameCentral::GetPlayer(rank[0]);
        if (victim == this) victim = GameCentral::GetPlayer(rank[1]);
        if (victim) victim->AddDebuff(BuffType::Bubble);
        break;
    }
    case BuffType::Retard:
        for (int i = 0; i < GameCentral::PlayerCount; ++i)
            if (i != PlayerIndex)
                if (Player* other = GameCentral::GetPlayer(i)) other->AddDebuff(BuffType::Retard);
        break;
    case BuffType::Invincible:
        // InvincibleRun overwrites this handle, so an effect still on show must be destroyed first
        // or nothing would remove it.
        if (GameObject* shown = m_invincibleEffect.Get()) Destroy(shown);
        m_invincibleEffect = nullptr;
        StartSequence("IInvincible", InvincibleRun());
        break;
    case BuffType::SpeedDown:
        // This slowdown does not pass through AddDebuff, so it needs its own invincibility check.
        if (!invincible && engine) engine->AddSpeedDown(SpeedDownSpeed * PowerEngineSpeed);
        break;
    }
}

void AIPlayer::AddDebuff(BuffType buffType) {
    if (invincible) return;
    if (buffType == BuffType::Retard)
        Retard();
    else if (buffType == BuffType::Bubble)
        StayPut(true);
}

void AIPlayer::Retard() {
    AddEffect("RetardEffect");
    if (EngineBasic* engine = m_Engine.Get()) engine->Retard(RetardSpeed * PowerEngineSpeed);
}

// Starts or ends the bubble hold. Switching it on also schedules the call that switches it off
// after StayPutTime, which releases the engine, removes the bubble and lowers the mesh again.
void AIPlayer::StayPut(bool on) {
    if (EngineBasic* engine = m_Engine.Get()) engine->StayPut(on);
    GameObject* mesh = MototbikeMesh.Get();
    // A hold that starts during another keeps one bubble on show, not two.
    if (GameObject* old = DebuffEffect.Get()) Destroy(old);
    DebuffEffect = nullptr;
    if (on) {
        DebuffEffect = AddEffect("BubbleEffect");
        // Drops any slide under way, so its old offset is not resumed and a new lane must be drawn
        // later.
        m_AIBehavior = AIBehavior::rigid;
        sustainTime = 0;
        randomTarget = NoTarget;
        maxTime = BehaviourTime;
        if (mesh) BTool::Move(mesh->GetTransform(), {0, 1.5f, 0}, BubbleLiftTime, false, BTween::EaseType::Linear);
        Invoke(
            "StayPutOff", [this] { StayPut(false); }, StayPutTime);
    } else if (mesh) {
        BTool::Move(mesh->GetTransform(), {0, 0, 0}, BubbleLiftTime, false, BTween::EaseType::Linear);
    }
}

void AIPlayer::Invincible(bool on) {
    invincible = on;
    if (EngineBasic* engine = m_Engine.Get()) engine->Invincible(on, InvincibleSpeed * PowerEngineSpeed);
}

Sequence AIPlayer::InvincibleRun() {
    Invincible(true);
    m_invincibleEffect = AddEffect("InvincibleEffect");
    co_await WaitSeconds{InvincibleTime};
    Invincible(false);
    if (GameObject* shown = m_invincibleEffect.Get()) Destroy(shown);
    m_invincibleEffect = nullptr;
}

void AIPlayer::CollisionStay(Player* human) {
    if (!human) return;
    const Vector3 mine = Node()->GetTransform().Position();
    const Vector3 theirs = human->Node()->GetTransform().Position();
    // Only contacts with this rider ahead of the human in z count as rams; the sideways push below
    // happens either way, away from the human.
    if (mine.z > theirs.z) {
        ++CollisionCount;
        SoundEmitter::Haptic(HapticPattern::HeavyImpact);
    }
    SetHorizontalMove(mine.x < theirs.x ? -RamPush : RamPush);
    // The knock needs more than RamsBeforeKnock counted contacts, and the count then starts again
    // from zero.
    if (CollisionCount > RamsBeforeKnock) {
        CollisionCount = 0;
        ColliderRetard();
        SoundEmitter::Haptic(HapticPattern::HeavyImpact);
    }
    StartSequence("ForgetRams", ForgetRams());
}

Sequence AIPlayer::ForgetRams() {
    co_await WaitSeconds{RamForget};
    CollisionCount = 0;
}

void AIPlayer::ColliderRetard() {
    AddEffect("ColliderEffect");
    if (EngineBasic* engine = m_Engine.Get()) engine->Retard(RetardSpeed * PowerEngineSpeed);
}

} // namespace game
