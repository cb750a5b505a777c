// Base of the two rider kinds (GamePlayer, the human; AIPlayer, the computer
// riders): rider index, engine, character and motorbike models, and the motions
// both share: sideways steering within the road, leaning the motorbike model,
// straightening at the start, the fall at the end, and the human's body
// contacts forwarded to the rider it touches.
// Read next: GamePlayer.h, AIPlayer.h, EngineBasic.h.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/props/BuffType.h"
#include "game/race/GameState.h"
#include "game/riders/AnimatorCharacterClip.h"
#include "game/riders/AnimatorCharacterParameters.h"

namespace game {

class Character;
class EngineBasic;

class Player : public engine::Component {
public:
    static constexpr float RoadHalfWidth = 4;   // the road is x in [-4, 4]
    static constexpr float UprightRoll = 180;   // the model's local roll when upright
    static constexpr float GridRoll = 190;      // resting tilt on the grid and after a fall
    static constexpr float LeanPerUnit = 10;    // degrees of roll per unit of sideways step
    static constexpr float LeanReturnRate = 60; // degrees per second back to upright
    static constexpr float LeanSettled = 2;     // within this of upright the lean is over
    static constexpr float LeanHold = 0.1f;     // seconds a lean holds after the last step
    static constexpr float MinLeanStep = 0.01f; // smaller steps do not lean
    static constexpr float FallDelay = 0.5f;
    static constexpr float FallRate = 10; // degrees per second of the fall's tilt

    // Scene settings.
    int PlayerIndex = 0;                            // 0 is the human rider
    engine::Handle<engine::GameObject> m_Transform; // the rider's node; this object when unset
    // Leans and tilts; local rotation (0, 180, z), upright at z = 180.
    engine::Handle<engine::GameObject> MototbikeMesh;
    engine::Handle<engine::Animator> m_Animator; // found in the loaded character model
    engine::Handle<EngineBasic> m_Engine;
    float PowerEngineSpeed = 20;
    engine::Handle<Character> mCharacter;
    engine::Handle<engine::GameObject> TransformCharacterPoint;
    engine::Handle<engine::GameObject> CharacterModel;
    engine::Handle<engine::GameObject> TransformMotorbikePoint;
    engine::Handle<engine::GameObject> BodyModel;
    engine::Handle<engine::GameObject> FrontWheelModel;
    engine::Handle<engine::GameObject> BackWheelModel;
    float LeanAngle = 25; // greatest lean either side of upright, degrees

    // This rider picked up a prop.
    virtual void AddBuff(BuffType buffType) {}
    // Another rider's prop acts on this rider.
    virtual void AddDebuff(BuffType buffType) {}
    // Phase handler, subscribed to GameCentral::ActionGameStateChange.
    virtual void ChangeGameState(GameState gameState);
    virtual void Preparation() {}
    virtual void StayPut(bool on) {}
    virtual void Retard() {}
    virtual void Invincible(bool on) {}
    // The human rider, passed as `human`, is in body contact with this rider.
    virtual void CollisionStay(Player* human) {}

    float GetCurrentSpeed() const;
    // Sideways step of `move` world units along the rider's right axis; a step
    // away from the centre line is shortened to end at the road's edge. Leans.
    void SetHorizontalMove(float move);
    // Restarts the lean ("ILeanMesh") with the steering input `angle`.
    void LeanMesh(float angle);

    engine::GameObject* Node() const;
    // The motorbike model's local roll (z), upright at 180.
    float Roll() const;
    void SetRoll(float z);

    // Forwards the human's body contacts with other riders (PlayerIndex 0 only).
    void OnCollisionStay(const engine::Contact& contact) override;

protected:
    void OnDestroy() override;

    // Registers with the race by index and subscribes the phase handler.
    void Register();
    // The character model under TransformCharacterPoint, with its controller and marker.
    void LoadCharacter();
    // The body under TransformMotorbikePoint and its wheels under the body's
    // "WheelFrontPoint" and "WheelBackPoint"; a missing model leaves its part out.
    void LoadMotorbike(const std::string& body, const std::string& frontWheel, const std::string& backWheel);
    // An effect under MototbikeMesh at local zero; null when the asset is missing.
    engine::GameObject* AddEffect(const std::string& name);
    void PlayState(AnimatorCharacterClip state);
    void SetAnimatorFloat(AnimatorCharacterParameters parameter, float value);
    void SetAnimatorBool(AnimatorCharacterParameters parameter, bool value);

    engine::Sequence ILeanMesh(float angle);
    engine::Sequence PreparationToPlaying();
    engine::Sequence IGameOver();

private:
    engine::Subscription m_stateChange;
};

} // namespace game
