#include "game/scenes/ShowcaseBike.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/equipment/EquipData.h"
#include "game/equipment/UIEquips.h"
#include "game/riders/MotorbikeModel.h"

namespace game {

using namespace engine;

void ShowcaseBike::Start() {
    Rebuild();
    m_updateEquipsModels = UIEquips::ActionUpdateEquipsModels.Subscribe(this, &ShowcaseBike::Rebuild);
}

void ShowcaseBike::Rebuild() {
    if (GameObject* old = BodyModel.Get()) Destroy(old);
    BodyModel = nullptr;
    MotorbikePrefabs prefabs = EquippedMotorbikePrefabs();
    if (!Resources::HasPrefab(prefabs.body)) {
        Log::Warning("ShowcaseBike: no body model \"", prefabs.body, "\" for equipped item ", EquipData::EquipBodyID(),
                     "; showing body ", kFallbackBody);
        prefabs.body = MotorbikePrefabsOf(kFallbackBody, -1, -1).body;
    }
    BodyModel = InstantiateMotorbike(GetTransform(), prefabs).body;
    PlaceRider();
}

void ShowcaseBike::PlaceRider() {
    if (RiderModel.Get()) return; // the rider stays when only the bike changes
    if (!Resources::HasPrefab(kRiderPrefab)) {
        Log::Warning("ShowcaseBike: no rider model \"", kRiderPrefab, "\"; the bike shows without its rider");
        return;
    }
    // The race seats the rider at the bike's own origin (both hang from the same
    // point of the rig), each model keeping its own local placement.
    GameObject* rider = Resources::Instantiate(kRiderPrefab, &GetTransform(), false);
    RiderModel = rider;
    if (!rider) return;
    // Seated as modelled; a still rider needs no animator ticking on the menu.
    for (Animator* animator : rider->GetComponentsInChildren<Animator>(true)) animator->SetEnabled(false);
}

} // namespace game
