#include "game/scenes/MenuScene.h"

#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "game/content/menu/MenuPictures.h"
#include "game/progress/CurrencyWidgetBar.h"
#include "game/scenes/MenuCanvas.h"
#include "game/scenes/ShowcaseBike.h"
#include "game/screens/MenuScreenTypes.h"

namespace game {

namespace {

using namespace engine;

constexpr float kShowcaseScale = 0.9f;
bool g_showcaseResting = false;

// Spins the menu's showcase bike slowly about y.
class Turntable : public Component {
public:
    float degreesPerSecond = 20;

protected:
    void Update() override {
        if (g_showcaseResting) return;
        GetTransform().Rotate(Vector3::Up(), degreesPerSecond * Time::DeltaTime(), Space::World);
    }
};

std::shared_ptr<Mesh> TurntableMesh() {
    MeshBuilder b;
    b.AddCylinder({2.2f, 0.2f, 40, true}, Color::Hex(0x3A3F4B), Matrix4::TRS({0, -0.1f, 0}, {}, Vector3::One()));
    b.AddCylinder({2.35f, 0.08f, 40, true}, Color::Hex(0xF2B233), Matrix4::TRS({0, -0.22f, 0}, {}, Vector3::One()));
    return b.BuildShared();
}

// A puffy cloud: a few flattened balls, drawn far behind the stage.
std::shared_ptr<Mesh> CloudMesh() {
    MeshBuilder b;
    const Color white = Color::Hex(0xFFFFFF), shade = Color::Hex(0xEAF3FC);
    b.AddSphere({1.6f, 10, 8}, white, Matrix4::TRS({0, 0.4f, 0}, {}, {1.4f, 0.8f, 0.8f}));
    b.AddSphere({1.2f, 10, 8}, white, Matrix4::TRS({-1.8f, 0, 0}, {}, {1.3f, 0.75f, 0.8f}));
    b.AddSphere({1.1f, 10, 8}, shade, Matrix4::TRS({1.9f, -0.1f, 0}, {}, {1.3f, 0.7f, 0.8f}));
    return b.BuildShared();
}

// Clouds drift slowly across the sky and wrap around behind the screen's edge.
class CloudDrift : public Component {
public:
    float speed = 0.6f;
    float wrapX = 26;

protected:
    void Update() override {
        if (g_showcaseResting) return;
        Transform& t = GetTransform();
        Vector3 p = t.LocalPosition();
        p.x += speed * Time::DeltaTime();
        if (p.x > wrapX) p.x = -wrapX;
        t.SetLocalPosition(p);
    }
};

} // namespace

void SetShowcaseResting(bool resting) { g_showcaseResting = resting; }
bool ShowcaseResting() { return g_showcaseResting; }

void RegisterMenuContent() {
    RegisterMenuPictures();
    RegisterMenuScreenTypes();
    MenuCanvas::RegisterUiType();
}

// The menu's 3D backdrop: a bike turning on a turntable under a sky. The menu's
// screens sit on top of it.
void BuildMenuBackdrop() {
    RenderSettings::Reset();
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color::Hex(0xBFE3F5);
    RenderSettings::fogStartDistance = 12;
    RenderSettings::fogEndDistance = 60;
    RenderSettings::ambientLight = {0.42f, 0.44f, 0.5f, 1};

    GameObject* root = GameObject::Create("Menu");

    GameObject* cameraObject = GameObject::Create("Main Camera", &root->GetTransform());
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform().SetLocalPosition({0, 3.4f, -9.5f});
    cameraObject->GetTransform().SetLocalEulerAngles({22, 0, 0});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 50;
    // The turntable and the clouds lie 8 to 60 m off: with clip planes this close,
    // 16-bit depth tells surfaces apart to ~2 mm at the bike and ~5 cm at the
    // clouds, at half the storage of 24 bits.
    camera->nearClipPlane = 1;
    camera->farClipPlane = 100;
    if (RenderSystem* render = RenderSystem::Current()) render->SetShortDepthRange(true);
    camera->clearFlags = CameraClear::Skybox;
    camera->backgroundColor = Color::Hex(0x4A90D9);

    GameObject* sun = GameObject::Create("Directional Light", &root->GetTransform());
    sun->GetTransform().SetLocalEulerAngles({50, -30, 0});
    sun->AddComponent<Light>()->intensity = 1.1f;

    GameObject* stage = GameObject::Create("Turntable", &root->GetTransform());
    stage->AddComponent<MeshRenderer>()->mesh = TurntableMesh();
    GameObject* bike = GameObject::Create("ShowcaseBike", &stage->GetTransform());
    bike->GetTransform().SetLocalEulerAngles({0, 35, 0});
    // The race's models are a little small for the turntable; its wheels rest on the top at y = 0.
    bike->GetTransform().SetLocalScale(Vector3::One() * kShowcaseScale);
    bike->AddComponent<ShowcaseBike>();
    stage->AddComponent<Turntable>();

    // Low cloud count on purpose: a few hundred triangles keep the idle menu cheap on a software renderer.
    auto cloud = CloudMesh();
    // Unlit and out of the fog: clouds stay white whatever the sun does.
    auto cloudMaterial = Material::Create(Color::White(), false);
    cloudMaterial->fog = false;
    const Vector3 clouds[] = {{-15, -1, 40}, {8, 1.5f, 46}, {20, -3, 38}};
    for (size_t i = 0; i < std::size(clouds); ++i) {
        GameObject* c = GameObject::Create("Cloud", &root->GetTransform());
        c->GetTransform().SetLocalPosition(clouds[i]);
        auto* renderer = c->AddComponent<MeshRenderer>();
        renderer->mesh = cloud;
        renderer->material = cloudMaterial;
        c->AddComponent<CloudDrift>()->speed = 0.4f + 0.15f * static_cast<float>(i);
    }

    GameObject::Create("EventSystem", &root->GetTransform())->AddComponent<EventSystem>();
}

void BuildMenuScene() {
    BuildMenuBackdrop();
    GameObject* screen = Resources::Instantiate(MenuCanvas::kTemplate);
    if (!screen) {
        Log::Error("MenuScene: the menu screen \"", MenuCanvas::kTemplate, "\" is missing; only the backdrop shows");
        return;
    }
    PlaceCurrencyWidgets(*screen, "MenuScene");
}

} // namespace game
