/*
 * Creates the frame driver on demand and turns its own Update into the ActionUpdate event, which
 * is how static code gets its tick.
 */
#include "game/race/GameDrive.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace game {

engine::Handle<GameDrive> GameDrive::instance;

GameDrive* GameDrive::Instance() {
    if (GameDrive* live = instance.Get(); live && live->IsAlive()) return live;
    if (!engine::Runtime::Current()) return nullptr;
    engine::GameObject* object = engine::GameObject::Create("GameDrive");
    // A replacement driver starts with no subscribers.
    GameDrive* drive = object->AddComponent<GameDrive>();
    object->MarkPersistent();
    instance = drive;
    return drive;
}

void GameDrive::Update() { ActionUpdate.Raise(); }

} // namespace game
