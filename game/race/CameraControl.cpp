#include "game/race/CameraControl.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "game/race/GameCentral.h"
#include "game/race/UICanvas.h"
#include "game/toolkit/BTool.h"
#include "game/toolkit/StartRotate.h"

namespace game {

using namespace engine;

float CameraControl::FieldOfView(float base, int screenWidth, int screenHeight, float fallback) {
    if (screenWidth <= 0 || screenHeight <= 0) return fallback;
    return base / (static_cast<float>(screenHeight) / static_cast<float>(screenWidth));
}

Transform& CameraControl::CameraNode() const {
    if (GameObject* node = m_Transform.Get()) return node->GetTransform();
    return GetTransform();
}

Camera* CameraControl::CameraComponent() {
    if (!m_Camera) m_Camera = CameraNode().GetGameObject().GetComponent<Camera>();
    return m_Camera.Get();
}

Transform* CameraControl::Player() {
    if (!TransformPlayer)
        if (Transform* t = GameCentral::GetPlayerTransform()) TransformPlayer = &t->GetGameObject();
    GameObject* player = TransformPlayer.Get();
    return player ? &player->GetTransform() : nullptr;
}

// Subscribed as soon as the camera exists, so a phase change in its first frame is not missed.
void CameraControl::Awake() {
    xAbgle = BackPitch;
    yAngle = 0;
    distance = BackDistance;
    m_stateChange = GameCentral::ActionGameStateChange.Subscribe([this](GameState s) { ChangeGameState(s); });
}

// Scene settings (the nodes, mainView) are in place by now. The node takes the
// orbit's angles, since the placement reads them back from it.
void CameraControl::Start() {
    Player();
    CameraNode().SetLocalEulerAngles({xAbgle, yAngle, 0});
    m_screenWidth = m_screenHeight = 0;
    ApplyFieldOfView();
}

void CameraControl::OnDestroy() { m_stateChange.Reset(); }

// Follows the screen's shape, so a resized desktop window keeps the same framing.
void CameraControl::ApplyFieldOfView() {
    const int w = App::ScreenWidth(), h = App::ScreenHeight();
    if (w == m_screenWidth && h == m_screenHeight) return;
    Camera* camera = CameraComponent();
    if (!camera) return;
    m_screenWidth = w;
    m_screenHeight = h;
    camera->fieldOfView = FieldOfView(mainView, w, h, camera->fieldOfView);
}

void CameraControl::ChangeGameState(GameState gameState) {
    switch (gameState) {
    case GameState::Preparation:
        SetCameraFront();
        break;
    case GameState::Playing:
        settingDistance = true;
        nearFar = true;
        break;
    case GameState::Finish:
    case GameState::GameOver:
        SetCameraLookAt();
        break;
    }
}

// A turn still running from the last race would keep steering the orbit (and
// could hand the controls over on the grid), so it stops here.
void CameraControl::StopTurn() {
    if (auto* turn = CameraNode().GetGameObject().GetComponent<StartRotate>()) {
        turn->EndEvent.Clear();
        turn->SetEnabled(false);
    }
}

void CameraControl::SetCameraFront() {
    StopTurn();
    useSlow = false;
    xAbgle = FrontPitch;
    yAngle = FrontYaw;
    distance = BackDistance;
    hight = 0;
    CameraNode().SetLocalEulerAngles({xAbgle, yAngle, 0});
    settingDistanceLookAt = false;
    settingDistance = false;
    nearFar = false;
}

void CameraControl::SetCameraBack() {
    useSlow = false;
    BTool::Rotate(CameraNode(), {BackPitch, 0, 0}, BackTurnRate, false, StartRotate::Method::Smooth,
                  [this] { SetCameraBackDone(); });
}

void CameraControl::SetCameraBackDone() {
    useSlow = true;
    // The race screen may be gone (or not made yet); the camera then only follows.
    if (UICanvas* screen = FindObjectOfType<UICanvas>()) screen->StartGameUI();
}

void CameraControl::SetCameraLookAt() {
    settingDistanceLookAt = true;
    useSlow = false;
    // The finish zoom takes over the distance from a swoop that has not ended.
    settingDistance = false;
    nearFar = false;
    BTool::Rotate(CameraNode(), {LookAtPitch, LookAtYaw, 0}, LookAtTurnRate, false, StartRotate::Method::Smooth);
}

void CameraControl::StepDistance(float dt) {
    if (settingDistance) {
        if (nearFar) {
            distance -= ApproachRate * dt;
            hight = (BackDistance - distance) / SwoopLift;
            if (distance < SwoopNear) {
                nearFar = false;
                SetCameraBack();
            }
        } else {
            distance += RetreatRate * dt;
            hight = (BackDistance - distance) / SwoopLift;
            if (distance >= BackDistance) {
                settingDistance = false;
                distance = BackDistance;
                hight = 0;
            }
        }
    }
    if (settingDistanceLookAt) {
        distance -= LookAtRate * dt;
        hight = (BackDistance - distance) * LookAtLift;
        if (distance < LookAtDistance) {
            settingDistanceLookAt = false;
            distance = LookAtDistance;
            hight = LookAtHeight;
        }
    }
}

void CameraControl::Update() { StepDistance(Time::DeltaTime()); }

void CameraControl::LateUpdate() {
    ApplyFieldOfView();
    Place();
}

void CameraControl::Place() {
    Transform* player = Player();
    if (!player) return;
    Transform& camera = CameraNode();
    point = player->Position();
    // The orbit takes the camera's current angles, so a running turn steers it.
    const Vector3 angles = camera.LocalEulerAngles();
    xAbgle = angles.x;
    yAngle = angles.y;
    if (useSlow) {
        const Vector3 at = camera.Position();
        focus = {at.x + (point.x - at.x) / FollowDivisor, point.y, point.z};
    } else {
        focus = point;
    }
    camera.SetLocalEulerAngles({xAbgle, yAngle, 0});
    const Quaternion rotation = Quaternion::Euler({xAbgle, yAngle, 0});
    camera.SetPosition(focus + rotation * Vector3{0, hight, -distance});
}

} // namespace game
