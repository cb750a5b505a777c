// A prop on the road: gives its buff to the rider whose body enters it. Pick-ups
// that act on others or on the picker's shield vanish when taken; ramps and pads
// stay for every rider; an obstacle is knocked away by the rider that hits it and
// cleared by the scene's "Respawn" catch volume.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/props/BuffType.h"

namespace engine {
class Collider;
}

namespace game {

class Player;

class Buffer : public engine::Component {
public:
    static constexpr float ArmDelay = 0.1f;    // a new prop cannot be touched this long
    static constexpr float LaneHalfWidth = 3;  // pick-ups take a random lane in [-3, 3]
    static constexpr float HumanKnockGain = 2; // forward knock per unit of the human's speed

    BuffType m_BuffType = BuffType::Fly;

    // Raised each time a rider takes a prop, after the rider has received it
    // (race reports and tests count pick-ups and hits with it).
    static inline engine::Event<Player*, BuffType> ActionBuffTaken;

    void OnTriggerEnter(const engine::Contact& other) override;
    void OnTriggerStay(const engine::Contact& other) override;

protected:
    void Start() override;

private:
    engine::Sequence Arm();
    void KnockAway(int riderIndex, float riderSpeed);
    engine::Collider* OwnCollider() const;
};

} // namespace game
