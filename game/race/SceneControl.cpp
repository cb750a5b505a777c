/*
 * Simulates travel by turning three chunks about a shared axis that moves along with the human
 * rider. CreaterLand must lay a track before Update turns anything. Each frame Update lets Swap
 * recycle a chunk left behind, lowers m_angle by the distance covered, and has Place set all three
 * chunks from that one angle. Once GameCentral::Terminal is set, creatFinish counts the swaps and
 * decides when props stop and the finish appears.
 */
#include "game/race/SceneControl.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "game/race/GameCentral.h"
#include "game/props/BuffCreater.h"

namespace game {

namespace {

// Switches a pool chunk on with its pivot on the drum axis at the given angle.
engine::GameObject* Lay(engine::GameObject* chunk, float angle) {
    if (!chunk) return nullptr;
    chunk->SetActive(true);
    engine::Transform& t = chunk->GetTransform();
    t.SetPosition({0, -SceneControl::LANDRADIUS, 0});
    t.SetLocalEulerAngles({angle, 0, 0});
    return chunk;
}

void Deactivate(engine::Handle<engine::GameObject>& chunk) {
    if (engine::GameObject* c = chunk.Get()) c->SetActive(false);
}

} // namespace

void SceneControl::Awake() { Human(); }

engine::GameObject* SceneControl::Human() {
    if (!TransformPlayer)
        if (engine::Transform* human = GameCentral::GetPlayerTransform()) TransformPlayer = &human->GetGameObject();
    return TransformPlayer.Get();
}

void SceneControl::CreatBuff(engine::GameObject* chunk) {
    if (!chunk) return;
    if (BuffCreater* creater = chunk->GetComponent<BuffCreater>()) creater->CreatBuff();
}

void SceneControl::CreaterLand() {
    if (engine::GameObject* help = Help.Get()) help->SetActive(false);
    if (engine::GameObject* finish = finishObject.Get()) engine::Destroy(finish);
    finishObject.Reset();
    // Switching a chunk off takes its props with it.
    Deactivate(currentLand);
    Deactivate(nextLand);
    Deactivate(nextNextLand);

    m_angle = 0;
    // Drawn only after the old chunks are off: a small pool may hand the same chunk straight back,
    // and switching it off later would hide the new track.
    currentLand = Lay(GameCentral::GetLandElement(), 0);
    nextLand = Lay(GameCentral::GetLandElement(), LANDANGLE);
    nextNextLand = Lay(GameCentral::GetLandElement(), 2 * LANDANGLE);
    CreatBuff(nextNextLand.Get());
    creatFinish = 0;
    m_laid = true;
}

void SceneControl::Update() {
    if (engine::GameObject* human = Human()) PlayerDistance = human->GetTransform().Position().z;
    if (!m_laid) return;
    // The front chunk below 22.5 degrees: the current one has turned fully behind the human.
    if (m_angle + 2 * LANDANGLE < LANDANGLE) Swap();
    // Speed 20 over 0.02 s covers 0.4 units and turns the drum by 0.4 / -50 * 22.5 = -0.18
    // degrees, so 50 units make one chunk.
    m_angle += engine::Time::DeltaTime() * (GameCentral::GetPlayerSpeed() / -LANDLONG * LANDANGLE);
    Place();
}

void SceneControl::Swap() {
    Deactivate(currentLand);
    currentLand = nextLand;
    nextLand = nextNextLand;
    // Adding a chunk's angle rather than resetting to 0 keeps the overshoot: -22.6 becomes -0.1
    // and the road does not jump.
    m_angle += LANDANGLE;
    engine::GameObject* front = Lay(GameCentral::GetLandElement(), 2 * LANDANGLE);
    nextNextLand = front;

    if (!GameCentral::Terminal) {
        CreatBuff(front);
        return;
    }
    // Counts 0 and 1 still get props; the chunk with the finish and those after it get none.
    if (creatFinish <= 1) CreatBuff(front);
    if (creatFinish == FinishSwap) {
        if (!front) {
            // Without a chunk to carry it the finish waits for the next swap: a race must end.
            engine::Log::Warning("SceneControl: no land chunk to carry the finish; trying the next one");
            // Returning before the increment keeps creatFinish at FinishSwap.
            return;
        }
        if (engine::GameObject* finish = engine::Resources::Instantiate("FinishPoint", &front->GetTransform(), false)) {
            engine::Transform& t = finish->GetTransform();
            t.SetLocalPosition({0, 0, 0});
            t.SetLocalEulerAngles({0, 0, 0});
            t.SetLocalScale({1, 1, 1});
            finishObject = finish;
        }
    }
    creatFinish += 1;
}

void SceneControl::Place() {
    // Lay leaves a chunk at z 0; after a swap this moves it to the rider's z in the same frame.
    const engine::Vector3 pivot{0, -LANDRADIUS, PlayerDistance};
    const engine::Handle<engine::GameObject>* chunks[] = {&currentLand, &nextLand, &nextNextLand};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* chunk = chunks[i]->Get();
        if (!chunk) continue;
        chunk->GetTransform().SetPosition(pivot);
        chunk->GetTransform().SetLocalEulerAngles({m_angle + static_cast<float>(i) * LANDANGLE, 0, 0});
    }
}

} // namespace game
