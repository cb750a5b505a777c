/*
 * Moves a rider through the race phases and animates its steering. Register subscribes
 * ChangeGameState, which starts or stops the engine and launches the matching sequence, while
 * SetHorizontalMove shifts the node and passes the step on to the lean. The lean, the
 * straightening and the fall all work on one shared value, the local roll of MototbikeMesh, and
 * read it back each frame.
 */
#include "game/riders/Player.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "game/race/GameCentral.h"
#include "game/riders/Character.h"
#include "game/riders/EngineBasic.h"
#include "game/riders/MotorbikeModel.h"

namespace game {

using namespace engine;

GameObject* Player::Node() const {
    GameObject* node = m_Transform.Get();
    return node ? node : &GetGameObject();
}

float Player::GetCurrentSpeed() const {
    EngineBasic* engine = m_Engine.Get();
    return engine ? engine->GetCurrentSpeed() : 0.0f;
}

float Player::Roll() const {
    GameObject* mesh = MototbikeMesh.Get();
    // Without a mesh the answer is upright, so the straightening loops end at their first test.
    return mesh ? mesh->GetTransform().LocalEulerAngles().z : UprightRoll;
}

void Player::SetRoll(float z) {
    // Writes the whole local rotation, so any other pitch or yaw on the mesh is replaced by 0 and
    // 180.
    if (GameObject* mesh = MototbikeMesh.Get()) mesh->GetTransform().SetLocalEulerAngles({0, 180, z});
}

void Player::ChangeGameState(GameState gameState) {
    EngineBasic* engine = m_Engine.Get();
    switch (gameState) {
    case GameState::Preparation: Preparation(); break;
    case GameState::Playing:
        if (engine) engine->StartRun(PowerEngineSpeed);
        StartSequence("PreparationToPlaying", PreparationToPlaying());
        break;
    case GameState::GameOver:
        if (engine) engine->StopRun();
        StartSequence("IGameOver", IGameOver());
        break;
    case GameState::Finish: break;
    }
}

void Player::SetHorizontalMove(float move) {
    Transform& node = Node()->GetTransform();
    const float x = node.Position().x;
    // The sign test lets a step towards the centre through: at x = 3.5 a move of -1 stays whole,
    // while a move of 1 has only 0.5 of room and becomes 0.5. At x = 0 the product is 0, so the
    // limit applies both ways.
    if (std::fabs(move) + std::fabs(x) > RoadHalfWidth && x * move >= 0) {
        const float room = RoadHalfWidth - std::fabs(x);
        move = move > 0 ? room : -room;
    }
    node.Translate({move, 0, 0}, Space::Self);
    // Tests the shortened step, so steering on against the road's edge starts no new lean.
    if (std::fabs(move) > MinLeanStep) LeanMesh(move);
}

void Player::LeanMesh(float angle) {
    if (!IsActiveAndEnabled()) return;
    StartSequence("ILeanMesh", ILeanMesh(angle));
}

Sequence Player::ILeanMesh(float angle) {
    // Adds to the current roll, so successive steps build up: a step of 0.5 takes 180 to 185, and
    // with LeanAngle 25 the roll stays within 155 to 205.
    SetRoll(mathf::Clamp(Roll() + angle * LeanPerUnit, UprightRoll - LeanAngle, UprightRoll + LeanAngle));
    SetAnimatorFloat(AnimatorCharacterParameters::angle, angle);
    SetAnimatorBool(AnimatorCharacterParameters::idle, false);
    co_await WaitSeconds{LeanHold};
    SetAnimatorFloat(AnimatorCharacterParameters::angle, 0);
    SetAnimatorBool(AnimatorCharacterParameters::idle, true);
    while (std::fabs(Roll() - UprightRoll) > LeanSettled) {
        SetRoll(mathf::MoveTowards(Roll(), UprightRoll, Time::DeltaTime() * LeanReturnRate));
        co_await NextFrame{};
    }
    SetAnimatorBool(AnimatorCharacterParameters::idle, false);
    PlayState(AnimatorCharacterClip::idle);
    // The loop stops up to 2 degrees short of upright; this closes the gap.
    SetRoll(UprightRoll);
}

Sequence Player::PreparationToPlaying() {
    PlayState(AnimatorCharacterClip::prepare);
    while (std::fabs(Roll() - UprightRoll) > LeanSettled) {
        SetRoll(mathf::MoveTowards(Roll(), UprightRoll, Time::DeltaTime() * LeanReturnRate));
        co_await NextFrame{};
    }
}

Sequence Player::IGameOver() {
    PlayState(AnimatorCharacterClip::gameover);
    co_await WaitSeconds{FallDelay};
    // From upright the fall covers 10 degrees in about a second; a roll already past 190 skips the
    // loop and is set straight to 190.
    while (Roll() < GridRoll) {
        SetRoll(Roll() + Time::DeltaTime() * FallRate);
        co_await NextFrame{};
    }
    SetRoll(GridRoll);
}

void Player::OnCollisionStay(const Contact& contact) {
    if (PlayerIndex != 0 || contact.otherTag != "Player") return;
    GameObject* other = contact.other.Get();
    Player* rider = other ? other->GetComponent<Player>() : nullptr;
    // The touched rider chooses its own reaction; the base CollisionStay does nothing.
    if (rider && rider != this) rider->CollisionStay(this);
}

// The subscription holds a pointer to this rider, so it must end before the rider is gone.
void Player::OnDestroy() { m_stateChange.Reset(); }

void Player::Register() {
    GameCentral::SetPlayer(this, PlayerIndex);
    m_stateChange = GameCentral::ActionGameStateChange.Subscribe(this, &Player::ChangeGameState);
}

void Player::LoadCharacter() {
    GameObject* point = TransformCharacterPoint.Get();
    if (!point) point = Node();
    if (GameObject* old = CharacterModel.Get()) Destroy(old);
    GameObject* model =
        Resources::Instantiate("Character/Character_" + std::to_string(PlayerIndex), &point->GetTransform(), false);
    CharacterModel = model;
    if (!model) return;
    m_Animator = model->GetComponentInChildren<Animator>(true);
    mCharacter = model->GetComponent<Character>();
}

void Player::LoadMotorbike(const std::string& body, const std::string& frontWheel, const std::string& backWheel) {
    // Only the body is destroyed here, since the wheels are mounted beneath it.
    if (GameObject* old = BodyModel.Get()) Destroy(old);
    GameObject* point = TransformMotorbikePoint.Get();
    if (!point) point = Node();
    const MotorbikeModel model = InstantiateMotorbike(point->GetTransform(), {body, frontWheel, backWheel});
    BodyModel = model.body;
    FrontWheelModel = model.frontWheel;
    BackWheelModel = model.backWheel;
    // Comes last, when all three handles already refer to the new parts.
    if (EngineBasic* engine = m_Engine.Get()) engine->UpdateEquips();
}

GameObject* Player::AddEffect(const std::string& name) {
    GameObject* mesh = MototbikeMesh.Get();
    GameObject* effect = Resources::Instantiate(name, mesh ? &mesh->GetTransform() : &Node()->GetTransform(), false);
    if (!effect) return nullptr;
    Transform& t = effect->GetTransform();
    // Overrides whatever placement and scale the prefab carries, so the effect sits at the mesh's
    // origin and tilts with it.
    t.SetLocalPosition({});
    t.SetLocalEulerAngles({});
    t.SetLocalScale(Vector3::One());
    return effect;
}

void Player::PlayState(AnimatorCharacterClip state) {
    // With no animator the call is skipped, and the sequences still tilt the bike.
    if (Animator* animator = m_Animator.Get()) animator->Play(AnimatorCharacterClipName(state));
}

void Player::SetAnimatorFloat(AnimatorCharacterParameters parameter, float value) {
    if (Animator* animator = m_Animator.Get()) animator->SetFloat(AnimatorCharacterParametersName(parameter), value);
}

void Player::SetAnimatorBool(AnimatorCharacterParameters parameter, bool value) {
    if (Animator* animator = m_Animator.Get()) animator->SetBool(AnimatorCharacterParametersName(parameter), value);
}

} // namespace game
