/*
 * Finds or builds the one haptics component through a static handle, and ties the back end's
 * Initialize and Release to that component's Awake and OnDestroy.
 */
#include "game/audio/VibrationController.h"

#include "engine/audio/Haptics.h"
#include "engine/core/GameObject.h"

namespace game {

bool VibrationController::Vibrate = true;
engine::Handle<VibrationController> VibrationController::s_instance;

VibrationController* VibrationController::Instance() {
    VibrationController* live = s_instance.Get();
    // A non-null handle is not enough: the component and its object must both still be alive, else
    // a new pair is made and the handle moves to it.
    if (live && live->IsAlive() && live->GetGameObject().IsAlive()) return live;
    engine::GameObject* object = engine::GameObject::Create("VibrationController");
    if (!object) return nullptr;
    object->MarkPersistent();
    VibrationController* made = object->AddComponent<VibrationController>();
    s_instance = made;
    return made;
}

void VibrationController::Haptic(engine::HapticPattern patternKind) {
    if (Vibrate) engine::Haptics::Play(patternKind);
}

void VibrationController::Awake() { engine::Haptics::Backend().Initialize(); }

void VibrationController::OnDestroy() { engine::Haptics::Backend().Release(); }

} // namespace game
