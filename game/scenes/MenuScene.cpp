#include "game/scenes/MenuScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/EventSystem.h"

namespace game {

namespace {

using namespace engine;

// Spins the menu's showcase bike slowly about y.
class Turntable : public Component {
public:
    float degreesPerSecond = 20;

protected:
    void Update() override { GetTransform().Rotate(Vector3::Up(), degreesPerSecond * Time::DeltaTime(), Space::World); }
};

std::shared_ptr<Mesh> ShowcaseBike() {
    MeshBuilder b;
    const Color frame = Color::Hex(0xE8463C), dark = Color::Hex(0x26282E), chrome = Color::Hex(0xC9CED6);
    b.AddBox({0, 0.75f, 0}, {0.32f, 0.34f, 1.3f}, frame);                 // tank and body
    b.AddBox({0, 0.98f, -0.35f}, {0.3f, 0.12f, 0.6f}, dark);              // seat
    b.AddBox({0, 1.02f, 0.55f}, {0.7f, 0.06f, 0.06f}, chrome);            // handlebar
    b.AddBox({0, 0.55f, -0.1f}, {0.26f, 0.26f, 0.5f}, chrome);            // engine block
    for (float z : {-0.72f, 0.72f}) {
        CylinderShape tyre{0.38f, 0.16f, 20, true};
        b.AddCylinder(tyre, dark, Matrix4::TRS({0, 0.38f, z}, Quaternion::Euler(0, 0, 90), Vector3::One()));
        CylinderShape hub{0.16f, 0.18f, 12, true};
        b.AddCylinder(hub, chrome, Matrix4::TRS({0, 0.38f, z}, Quaternion::Euler(0, 0, 90), Vector3::One()));
    }
    return b.BuildShared();
}

std::shared_ptr<Mesh> TurntableMesh() {
    MeshBuilder b;
    b.AddCylinder({2.2f, 0.2f, 40, true}, Color::Hex(0x3A3F4B), Matrix4::TRS({0, -0.1f, 0}, {}, Vector3::One()));
    b.AddCylinder({2.35f, 0.08f, 40, true}, Color::Hex(0xF2B233), Matrix4::TRS({0, -0.22f, 0}, {}, Vector3::One()));
    return b.BuildShared();
}

} // namespace

// The menu's 3D backdrop: a bike turning on a turntable under a sky. The menu's
// screens sit on top of it.
void BuildMenuScene() {
    RenderSettings::Reset();
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color::Hex(0xBFE3F5);
    RenderSettings::fogStartDistance = 12;
    RenderSettings::fogEndDistance = 60;
    RenderSettings::ambientLight = {0.42f, 0.44f, 0.5f, 1};

    GameObject* root = GameObject::Create("Menu");

    GameObject* cameraObject = GameObject::Create("Main Camera", &root->GetTransform());
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform().SetLocalPosition({0, 2.4f, -6.5f});
    cameraObject->GetTransform().SetLocalEulerAngles({14, 0, 0});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 50;
    camera->clearFlags = CameraClear::Skybox;
    camera->backgroundColor = Color::Hex(0x4A90D9);

    GameObject* sun = GameObject::Create("Directional Light", &root->GetTransform());
    sun->GetTransform().SetLocalEulerAngles({50, -30, 0});
    sun->AddComponent<Light>()->intensity = 1.1f;

    GameObject* stage = GameObject::Create("Turntable", &root->GetTransform());
    stage->AddComponent<MeshRenderer>()->mesh = TurntableMesh();
    GameObject* bike = GameObject::Create("ShowcaseBike", &stage->GetTransform());
    bike->GetTransform().SetLocalEulerAngles({0, 35, 0});
    bike->AddComponent<MeshRenderer>()->mesh = ShowcaseBike();
    stage->AddComponent<Turntable>();

    GameObject::Create("EventSystem", &root->GetTransform())->AddComponent<EventSystem>();
}

} // namespace game
