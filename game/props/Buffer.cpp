/*
 * Takes a prop from its arming delay to its removal. Start runs Arm, which holds the collider off
 * for a moment and then finishes the setup by kind. OnTriggerEnter gives the buff to the rider,
 * raises the event, and then destroys, knocks away or keeps the prop. A knocked obstacle is left
 * to physics until OnTriggerStay finds it in the catch volume.
 */
#include "game/props/Buffer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/riders/Player.h"

namespace game {

using namespace engine;

Collider* Buffer::OwnCollider() const { return GetComponent<Collider>(); }

void Buffer::Start() { StartSequence("Arm", Arm()); }

Sequence Buffer::Arm() {
    Handle<Collider> collider = OwnCollider();
    if (Collider* c = collider.Get()) c->SetEnabled(false);
    co_await WaitSeconds{ArmDelay};
    // Resolved again through the handle, since the collider may have gone during the wait.
    if (Collider* c = collider.Get()) c->SetEnabled(true);
    // Fly, Bubble, Retard and Invincible move to a random lane; SpeedUp and SpeedDown keep their
    // place and become triggers.
    if (m_BuffType != BuffType::SpeedUp && m_BuffType != BuffType::SpeedDown) {
        GetTransform().SetLocalPosition({Random::Range(-LaneHalfWidth, LaneHalfWidth), 0, 0});
    } else if (Collider* c = collider.Get()) {
        c->SetIsTrigger(true);
    }
}

void Buffer::OnTriggerEnter(const Contact& other) {
    if (other.otherTag != "Player") return;
    GameObject* object = other.other.Get();
    Player* rider = object ? object->GetComponent<Player>() : nullptr;
    if (!rider) return;
    rider->AddBuff(m_BuffType);
    ActionBuffTaken.Raise(rider, m_BuffType);
    switch (m_BuffType) {
    case BuffType::Bubble:
    case BuffType::Retard:
    case BuffType::Invincible: Destroy(&GetGameObject()); break;
    // The speed is read after AddBuff, so a change that AddBuff makes at once already counts in
    // the knock.
    case BuffType::SpeedDown: KnockAway(rider->PlayerIndex, rider->GetCurrentSpeed()); break;
    case BuffType::Fly:
    case BuffType::SpeedUp: break;
    }
}

void Buffer::KnockAway(int riderIndex, float riderSpeed) {
    // With a = -5 and b = 20 the force is (5, 20, 0); for rider 0 at speed 10 it becomes (5, 20,
    // 20).
    const int a = Random::Range(-5, 5);
    const int b = Random::Range(20, 30);
    Vector3 force = Vector3{-1, 0, 0} * static_cast<float>(a) + Vector3{0, 1, 0} * static_cast<float>(b);
    if (riderIndex == 0) force += Vector3{0, 0, 1} * (riderSpeed * HumanKnockGain);
    if (auto* body = GetComponent<Rigidbody>()) {
        // The body waits switched off (the trigger alone rides the drum); from here physics owns it.
        body->SetEnabled(true);
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
        body->AddForce(force, ForceMode::Force);
    }
    // From here the obstacle collides as a solid body instead of being passed through.
    if (Collider* c = OwnCollider()) c->SetIsTrigger(false);
}

void Buffer::OnTriggerStay(const Contact& other) {
    if (m_BuffType == BuffType::SpeedDown && other.otherTag == "Respawn") Destroy(&GetGameObject());
}

} // namespace game
