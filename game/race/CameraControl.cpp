#include "game/race/CameraControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/props/Buffer.h"
#include "game/race/CameraClearance.h"
#include "game/race/GameCentral.h"
#include "game/race/SceneControl.h"
#include "game/race/UICanvas.h"
#include "game/riders/Player.h"
#include "game/toolkit/BTool.h"
#include "game/toolkit/StartRotate.h"

namespace game {

using namespace engine;

CameraControl::Lens CameraControl::LensFor(float base, int screenWidth, int screenHeight, Vector2 focus,
                                           Lens fallback) {
    if (screenWidth <= 0 || screenHeight <= 0) return fallback;
    const float tall = static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
    if (tall <= 1) return {base, {}};
    // Same width of road as on a square screen, so the rider keeps its size in
    // pixels; the frustum then grows upward, toward the road ahead and the horizon.
    const float halfHeight = std::tan(base * 0.5f * kDeg2Rad) * tall;
    const float ease = std::min(1.0f, (tall - 1) * 3);
    const Vector2 at{0.5f + (focus.x - 0.5f) * ease, 0.5f + (focus.y - 0.5f) * ease};
    return {2 * std::atan(halfHeight) * kRad2Deg, {1 - 2 * at.x, 1 - 2 * at.y}};
}

Vector2 CameraControl::Focus() const {
    float grid = 0;
    if (m_onGrid)
        grid = nearFar ? std::clamp((distance - SwoopNear) / (BackDistance - SwoopNear), 0.0f, 1.0f) : 1.0f;
    return {RaceFocus.x + (GridFocus.x - RaceFocus.x) * grid, RaceFocus.y + (GridFocus.y - RaceFocus.y) * grid};
}

float CameraControl::FollowShare(float dt) {
    return dt > 0 ? 1 - std::pow(FollowKeep, FollowFrameRate * dt) : 0;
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
    KeepStillFramesAtRaceScale(true);
}

// The race's still frames (the grid, the results, the pause) redraw only what moves,
// at the race's resolution: the 3D view looks as it did while racing, and no
// full-size scene buffer is made beside everything the race holds.
void CameraControl::KeepStillFramesAtRaceScale(bool on) {
    if (RenderSystem* render = RenderSystem::Current()) render->SetKeptAtSceneScale(on);
}

// Scene settings (the nodes, mainView) are in place by now. The node takes the
// orbit's angles, since the placement reads them back from it.
void CameraControl::Start() {
    Player();
    CameraNode().SetLocalEulerAngles({xAbgle, yAngle, 0});
    m_screenWidth = m_screenHeight = 0;
    ApplyFieldOfView();
}

void CameraControl::OnDestroy() {
    m_stateChange.Reset();
    KeepStillFramesAtRaceScale(false);
}

// Follows the screen's shape, so a resized desktop window keeps the same framing,
// and the focus as the start swoop carries it from the grid to the race.
void CameraControl::ApplyFieldOfView() {
    const int w = App::ScreenWidth(), h = App::ScreenHeight();
    const Vector2 focus = Focus();
    if (w == m_screenWidth && h == m_screenHeight && focus == m_lensFocus) return;
    Camera* camera = CameraComponent();
    if (!camera) return;
    m_screenWidth = w;
    m_screenHeight = h;
    m_lensFocus = focus;
    const Lens lens = LensFor(mainView, w, h, focus, {camera->fieldOfView, camera->lensShift});
    camera->fieldOfView = lens.fieldOfView;
    camera->lensShift = lens.lensShift;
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
    m_onGrid = true;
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
    m_onGrid = false;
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
                m_onGrid = false;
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
        const float at = m_hasOrbit ? m_orbitPosition.x : camera.Position().x;
        focus = {at + (point.x - at) * FollowShare(Time::DeltaTime()), point.y, point.z};
    } else {
        focus = point;
    }
    camera.SetLocalEulerAngles({xAbgle, yAngle, 0});
    const Quaternion rotation = Quaternion::Euler({xAbgle, yAngle, 0});
    m_orbitPosition = focus + rotation * Vector3{0, hight, -distance};
    m_hasOrbit = true;
    // Where the lens stops outside a model only matters to the picture: nothing else reads it.
    camera.SetPosition(Runtime::NothingLooks() ? m_orbitPosition : ClearOfModels(m_orbitPosition));
}

// The swoop and the zoom pass close to the riders and, after the finish, the
// arch; the lens stops at the outside of a model instead of cutting into it.
// Riders (and the arch's parts) out of reach are left out of the boxes: they could neither lift the lens
// nor hold it, so the result is the same unless the lens ends up inside one of the
// boxes kept, where the way out might cross a left-out one; then every box is made.
Vector3 CameraControl::ClearOfModels(Vector3 position) {
    constexpr float margin = CameraClearance::Margin;
    if (!m_track) m_track = FindObjectOfType<SceneControl>();
    auto collect = [&](bool all) {
        bool leftOut = false;
        m_clearance.clear();
        auto keep = [&](const GameObject& model) {
            if (!all && CameraClearance::OutOfReach(model, position, margin, &m_reach)) {
                leftOut = true;
                return;
            }
            Bounds box;
            if (CameraClearance::ModelBounds(model, box)) m_clearance.push_back(box);
        };
        for (const auto& handle : GameCentral::Players) {
            const game::Player* rider = handle.Get();
            if (const GameObject* model = rider ? rider->MototbikeMesh.Get() : nullptr) keep(*model);
        }
        // A knocked obstacle flies off the road at the lens's height.
        for (const Buffer* prop : FindObjectsOfType<Buffer>()) keep(prop->GetGameObject());
        if (const SceneControl* track = m_track.Get())
            if (const GameObject* finish = track->finishObject.Get()) {
                if (all)
                    CameraClearance::PartBounds(*finish, m_clearance);
                else if (CameraClearance::NearPartBounds(*finish, position, margin, m_clearance, &m_reach))
                    leftOut = true;
            }
        return leftOut;
    };
    const bool leftOut = collect(false);
    const Vector3 lifted = CameraClearance::Lift(m_clearance, position, margin);
    if (leftOut && CameraClearance::InsideAny(m_clearance, lifted, margin)) {
        collect(true);
        return CameraClearance::KeepOutside(m_clearance, position, margin);
    }
    return CameraClearance::LeaveBoxes(m_clearance, lifted, margin);
}

} // namespace game
