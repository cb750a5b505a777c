#include "game/scenes/MenuScene.h"

#include "engine/core/GameObject.h"

namespace game {

// The menu's screens arrive with the UI; for now the scene holds its root and camera rig.
void BuildMenuScene() {
    engine::GameObject* root = engine::GameObject::Create("Menu");
    engine::GameObject* camera = engine::GameObject::Create("Main Camera", &root->GetTransform());
    camera->SetTag("MainCamera");
    camera->GetTransform().SetLocalPosition({0, 3, -8});
    camera->GetTransform().SetLocalEulerAngles({15, 0, 0});
}

} // namespace game
