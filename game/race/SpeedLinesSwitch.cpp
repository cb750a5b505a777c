#include "game/race/SpeedLinesSwitch.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/race/GameCentral.h"
#include "game/riders/EngineBasic.h"
#include "game/riders/GamePlayer.h"

namespace game {

using namespace engine;

bool SpeedLinesSwitch::HumanBoosted() {
    if (GameCentral::CurrentGameState() != GameState::Playing) return false;
    GamePlayer* human = GameCentral::m_GamePlayer();
    EngineBasic* engine = human ? human->m_Engine.Get() : nullptr;
    if (!engine || !engine->isRunning || engine->PowerEngineSpeed <= 0) return false;
    return engine->GetCurrentSpeed() > EngineBasic::FireRatio * engine->PowerEngineSpeed;
}

void SpeedLinesSwitch::Start() {
    opacity = 0;
    if (GameObject* quad = overlay.Get()) quad->SetActive(false);
}

void SpeedLinesSwitch::LateUpdate() {
    GameObject* quad = overlay.Get();
    if (!quad || Runtime::NothingLooks()) return; // the lines are only seen
    const float target = HumanBoosted() ? 1.0f : 0.0f;
    const float step = Time::DeltaTime() / FadeTime;
    opacity = opacity < target ? std::fmin(target, opacity + step) : std::fmax(target, opacity - step);
    const bool shown = opacity > 0;
    if (quad->ActiveSelf() != shown) quad->SetActive(shown);
    if (!shown) return;
    if (m_Material) m_Material->color.a = opacity * FullOpacity;
    FitToView(*quad);
}

// The quad is a unit square at its local z in front of the camera: scaled to
// the view's height and width there, so the lines reach every screen edge.
void SpeedLinesSwitch::FitToView(GameObject& quad) const {
    const Camera* camera = GetComponent<Camera>();
    if (!camera || camera->orthographic) return;
    Transform& t = quad.GetTransform();
    const float z = t.LocalPosition().z;
    const float height = 2 * z * std::tan(camera->fieldOfView * 0.5f * kDeg2Rad);
    // A shifted lens moves the view up; the quad follows it.
    t.SetLocalPosition({camera->lensShift.x * height * camera->Aspect() * 0.5f, camera->lensShift.y * height * 0.5f, z});
    t.SetLocalScale({height * camera->Aspect(), height, 1});
}

} // namespace game
