#include "game/scenes/ShowcaseBike.h"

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
}

} // namespace game
