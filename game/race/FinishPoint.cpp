#include "game/race/FinishPoint.h"

#include "engine/physics/BoxCollider.h"
#include "game/race/GameCentral.h"

namespace game {

void FinishPoint::Awake() {
    if (!m_BoxCollider) m_BoxCollider = GetComponent<engine::BoxCollider>();
    if (!FinishPointCenter) FinishPointCenter = &GetGameObject();
    GameCentral::FinishPointCenter = FinishPointCenter;
}

void FinishPoint::OnTriggerEnter(const engine::Contact& other) {
    engine::GameObject* rider = other.other.Get();
    if (!rider || !rider->CompareTag("Player")) return;
    // Riders crossing in the same physics step are all reported; the first one ends the race.
    if (m_fired) return;
    m_fired = true;
    GameCentral::Finish(rider);
    if (engine::BoxCollider* box = m_BoxCollider.Get()) box->SetEnabled(false);
}

} // namespace game
