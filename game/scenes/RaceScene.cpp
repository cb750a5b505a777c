/*
 * Assembles the race scene in code and registers the content that it loads by name, so
 * registration has to come before anything is instantiated. BuildRaceScene makes the light and
 * camera, then SceneControl, the ground, the riders and finally the screen. It keeps no pointers
 * to them; the objects live on in the scene.
 */
#include "game/scenes/RaceScene.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "game/content/props/EffectContent.h"
#include "game/content/race/RaceHintPictures.h"
#include "game/content/race/SpeedLinesContent.h"
#include "game/content/hud/HudPictures.h"
#include "game/content/props/PropContent.h"
#include "game/content/riders/CharacterContent.h"
#include "game/content/riders/RiderPictures.h"
#include "game/props/PropUiTypes.h"
#include "game/race/RaceUiTypes.h"
#include "game/race/CameraControl.h"
#include "game/race/LandCollider.h"
#include "game/race/RaceHintTypes.h"
#include "game/race/SceneControl.h"
#include "game/race/UICanvas.h"
#include "game/scenes/RaceRiders.h"
#include "game/scenes/RaceScreen.h"
#include "game/toolkit/BTool.h"

namespace game {

namespace {

using namespace engine;

const Color kSky = Color::Hex(0x9FD4F0);

void BuildLightAndCamera() {
    // Clears settings left by another scene, such as the menu's nearer fog, before the race's own
    // are set.
    RenderSettings::Reset();
    RenderSettings::fog = true;
    // Fog and camera background share one colour, and the fog is complete at 130, short of the far
    // plane at 200, so distant objects fade into the sky before they are clipped.
    RenderSettings::fogColor = kSky;
    RenderSettings::fogStartDistance = 35;
    RenderSettings::fogEndDistance = 130;
    RenderSettings::ambientLight = {0.45f, 0.46f, 0.52f, 1};

    GameObject* sun = GameObject::Create("Directional Light");
    sun->GetTransform().SetLocalEulerAngles({50, -30, 0});
    sun->AddComponent<Light>()->intensity = 1.1f;

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 60;
    // Close enough that the lens, kept CameraClearance::Margin outside a model, never cuts one open.
    camera->nearClipPlane = 0.12f;
    camera->farClipPlane = 200;
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = kSky;
    cameraObject->AddComponent<CameraControl>();
    AddSpeedLines(*cameraObject);
}

// The flat ground under the human, and below the road (inside the drum, where no
// prop on the road can reach it) the volume that clears knocked obstacles.
void BuildGround() {
    GameObject* ground = GameObject::Create("LandCollider");
    ground->AddComponent<LandCollider>();
    auto* floor = ground->AddComponent<BoxCollider>();
    // The top face lies at y = 0 (centre -0.5, height 1). A 12 by 14 slab is enough because the
    // human's body is frozen in x and z.
    floor->SetSize({12, 1, 14});
    floor->SetCenter({0, -0.5f, 0});

    GameObject* catcher = GameObject::Create("Respawn", &ground->GetTransform());
    catcher->SetTag("Respawn");
    catcher->GetTransform().SetLocalPosition({0, -32.5f, -30});
    auto* volume = catcher->AddComponent<BoxCollider>();
    // A trigger reports overlaps without blocking anything. With the ground at the origin, it
    // spans y -40 to -25 and z -70 to 10.
    volume->SetIsTrigger(true);
    volume->SetSize({120, 15, 80});
}

} // namespace

void RegisterRaceContent() {
    RegisterCharacterContent();
    RegisterRiderPictures();
    RegisterRaceHintPictures();
    RegisterPropContent();
    RegisterEffectContent();
    RegisterPropUiTypes();
    RegisterRaceHintTypes();
    RegisterRaceUiTypes();
    RegisterHudPictures();
}

void BuildRaceScene() {
    BuildLightAndCamera();
    GameObject::Create("SceneControl")->AddComponent<SceneControl>();
    BuildGround();
    BuildHumanRider();
    for (int i = 1; i <= 5; ++i) BuildComputerRider(i);
    // Comes last because RaceHud, made with the screen, calls GameCentral::Initialize when it
    // wakes, and by then the riders and SceneControl exist.
    BuildRaceScreen();
}

} // namespace game
