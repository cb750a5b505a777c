// The race camera: orbits the human rider at a distance, a height and two
// angles that follow the race phase — a front view on the grid, a swoop at the
// start that ends behind the rider and hands the controls over, a smooth
// sideways follow while racing and a turn to a close three-quarter view after
// the finish. It places itself in LateUpdate, after every rider has moved,
// and keeps the lens outside the riders' models (CameraClearance). Its lens
// fits the screen's shape: see LensFor.
// Read next: StartRotate (the damped turns that steer the orbit's angles).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Bounds.h"
#include "game/race/CameraClearance.h"
#include "game/race/GameState.h"

namespace engine {
class Camera;
class Transform;
} // namespace engine

namespace game {

class SceneControl;

class CameraControl : public engine::Component {
public:
    // Orbit behind the rider while racing.
    static constexpr float BackPitch = 30;
    static constexpr float BackDistance = 7;
    // Front view on the grid: ahead of the rider on its +x side, looking back at it.
    static constexpr float FrontPitch = 20;
    static constexpr float FrontYaw = 225;
    // Start swoop: in to SwoopNear, then back out while the turn runs.
    static constexpr float SwoopNear = 2;
    static constexpr float ApproachRate = 3.5f; // units per second
    static constexpr float RetreatRate = 2.5f;
    static constexpr float SwoopLift = 5;       // height = (7 - distance) / 5
    static constexpr float BackTurnRate = 2;    // StartRotate rate setting (smoothing 2 x frame time x 10)
    // Finish zoom to a close three-quarter view behind the rider on its +x side.
    static constexpr float LookAtPitch = 20;
    static constexpr float LookAtYaw = -45;
    static constexpr float LookAtTurnRate = 3;
    static constexpr float LookAtRate = 2;
    static constexpr float LookAtDistance = 3;
    static constexpr float LookAtHeight = 0.5f;
    static constexpr float LookAtLift = 0.125f; // height = (7 - distance) x 0.125
    // The follow closes a tenth of the sideways gap per 60th of a second, at any frame rate.
    static constexpr float FollowKeep = 0.9f;
    static constexpr float FollowFrameRate = 60;
    // Where on a portrait screen (from 3:4 on; a square one keeps the middle) the
    // orbit's focus, the rider's wheels, sits: low while racing, leaving the
    // screen above for the road ahead; on the grid higher and a little right,
    // so the six bikes stand between the header and the start button, the
    // nearest one inside the left edge. The swoop's approach carries one to the other.
    static constexpr engine::Vector2 RaceFocus{0.5f, 0.3f};
    static constexpr engine::Vector2 GridFocus{0.56f, 0.42f};

    // Scene settings; this object and its own Camera when unset.
    engine::Handle<engine::GameObject> m_Transform;
    engine::Handle<engine::Camera> m_Camera;

    // The human rider's node, looked up again while it is absent.
    engine::Handle<engine::GameObject> TransformPlayer;
    engine::Vector3 focus{};
    float xAbgle = BackPitch;
    float yAngle = 0;
    float distance = BackDistance;
    float hight = 0;
    float mainView = 58.5f; // vertical field of view on a square screen, horizontal on a portrait one
    engine::Vector3 point{};
    bool useSlow = false;
    bool settingDistance = false;
    bool nearFar = false;
    bool settingDistanceLookAt = false;

    // Subscribed to GameCentral::ActionGameStateChange.
    void ChangeGameState(GameState gameState);
    void SetCameraFront();
    void SetCameraBack();
    void SetCameraBackDone();
    void SetCameraLookAt();

    struct Lens {
        float fieldOfView; // vertical, degrees
        engine::Vector2 lensShift; // shares of the half-size the view is moved by
    };
    // The lens for a screen: a portrait screen sees `mainView` across, like a
    // square one, and its extra height opens the view ahead, with the focus
    // moved to `focus` (viewport units); a square or landscape screen sees
    // `mainView` high with the focus in the middle. `fallback` while the screen
    // has no size yet.
    static Lens LensFor(float mainView, int screenWidth, int screenHeight, engine::Vector2 focus, Lens fallback);
    // The portrait focus for this frame: GridFocus on the grid, RaceFocus once the swoop has come in.
    engine::Vector2 Focus() const;
    // Share of the sideways gap the follow closes in a frame of `dt` seconds.
    static float FollowShare(float dt);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Transform& CameraNode() const;
    engine::Camera* CameraComponent();
    engine::Transform* Player();
    void StepDistance(float dt);
    void Place();
    engine::Vector3 ClearOfModels(engine::Vector3 position);
    void ApplyFieldOfView();
    void StopTurn();
    static void KeepStillFramesAtRaceScale(bool on);

    engine::Subscription m_stateChange;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    engine::Vector2 m_lensFocus{-1, -1};
    bool m_onGrid = false; // from the front view until the swoop has come in
    // Where the orbit put the camera last frame, before it was kept clear of the
    // riders: the follow continues from here.
    engine::Vector3 m_orbitPosition{};
    bool m_hasOrbit = false;
    std::vector<engine::Bounds> m_clearance; // the models' boxes, reused from frame to frame
    ReachMemo m_reach;
    engine::Handle<SceneControl> m_track;
};

} // namespace game
