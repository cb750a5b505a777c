/*
 * Drives the human rider: turns touches and keys into throttle and steering, and props into speed
 * changes, alerts, sounds and haptics. Start launches a sequence that registers the rider, waits
 * out the first frame, then puts the game into Preparation. Speed goes through m_Engine, mostly as
 * fractions of PowerEngineSpeed. Two flags gate the rest: stayput blocks input, and invincible
 * turns away debuffs and collisions.
 */
#include "game/riders/GamePlayer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "game/audio/SoundEmitter.h"
#include "game/equipment/EquipData.h"
#include "game/equipment/UIEquips.h"
#include "game/race/GameCentral.h"
#include "game/riders/EngineBasic.h"
#include "game/riders/MotorbikeModel.h"
#include "game/screens/DialogAlert.h"
#include "game/screens/DialogTexture.h"
#include "game/toolkit/BTool.h"

namespace game {

using namespace engine;

namespace {

void Pulse() { SoundEmitter::Haptic(HapticPattern::HeavyImpact); }

} // namespace

void GamePlayer::Awake() { LoadCharacter(); }

void GamePlayer::Start() { StartSequence("StartRace", StartRace()); }

Sequence GamePlayer::StartRace() {
    Register();
    // The computer riders, the race screen and the camera register in this same first frame.
    co_await EndOfFrame{};
    GameCentral::ChangeGameState(GameState::Preparation);
    // Built once here, then again on each equipment update through the subscription below.
    UpdateMotorbikeMesh();
    m_updateEquipsModels = UIEquips::ActionUpdateEquipsModels.Subscribe(this, &GamePlayer::UpdateMotorbikeMesh);
}

void GamePlayer::Preparation() {
    // Clears the offset, turn and scale left from an earlier race before the pose and engine are
    // reset.
    Transform& node = Node()->GetTransform();
    node.SetLocalPosition({});
    node.SetLocalEulerAngles({});
    node.SetLocalScale(Vector3::One());
    SetRoll(GridRoll);
    PlayState(AnimatorCharacterClip::init);
    if (EngineBasic* engine = m_Engine.Get()) engine->Preparation();
}

void GamePlayer::UpdateMotorbikeMesh() {
    const MotorbikePrefabs prefabs = EquippedMotorbikePrefabs();
    LoadMotorbike(prefabs.body, prefabs.frontWheel, prefabs.backWheel);
}

// Both inputs are read every frame, so touch and keys can act together; each checks the game state
// and the hold for itself.
void GamePlayer::Update() {
    TouchControl();
    KeyControl();
}

void GamePlayer::KeyControl() {
    if (GameCentral::CurrentGameState() != GameState::Playing || stayput) return;
    EngineBasic* engine = m_Engine.Get();
    if (!engine) return;
    const bool throttle = Input::GetKey(Key::Space) || Input::GetKey(Key::Up);
    // Asking for full speed on every held frame is harmless once it is reached, since the engine
    // adds no ramp when the speed already equals the target.
    if (throttle)
        engine->SetCurrentSpeed(PowerEngineSpeed);
    // Letting go of the last throttle key eases off as a lifted finger does.
    else if (Input::GetKeyUp(Key::Space) || Input::GetKeyUp(Key::Up))
        engine->SetCurrentSpeed(LiftedThrottle * PowerEngineSpeed);
    // Left and right held together cancel out to 0. The frame time makes the sideways speed
    // independent of the frame rate.
    const float steer = (Input::GetKey(Key::Right) ? 1.0f : 0.0f) - (Input::GetKey(Key::Left) ? 1.0f : 0.0f);
    if (steer != 0) SetHorizontalMove(steer * KeySteerSpeed * Time::DeltaTime());
}

void GamePlayer::TouchControl() {
    if (GameCentral::CurrentGameState() != GameState::Playing || stayput) return;
    if (Input::TouchCount() == 0) {
        // Forgetting the finger makes the next touch count as new, even if it carries the same id.
        m_touchFinger = -1;
        return;
    }
    const Touch touch = Input::GetTouch(0);
    // Settled when the finger lands (or when the race first sees it): a finger that
    // came down on a control never drives, one that came down on the road keeps
    // driving across the controls, and the UI is raycast once per touch.
    if (touch.phase == TouchPhase::Began || touch.fingerId != m_touchFinger) {
        m_touchFinger = touch.fingerId;
        m_touchOnUi = GameCentral::IsPointerOverUI(touch.position);
    }
    // Done before the UI test returns, so a finger lifted from a control is forgotten too.
    // m_touchOnUi keeps its answer for the rest of this frame.
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) m_touchFinger = -1;
    if (m_touchOnUi) return;
    EngineBasic* engine = m_Engine.Get();
    if (!engine) return;
    switch (touch.phase) {
    case TouchPhase::Began:
    case TouchPhase::Stationary: engine->SetCurrentSpeed(PowerEngineSpeed); break;
    // A moving finger only steers; the ramp started when it landed keeps running. The step needs
    // no frame time because deltaPosition is already the travel since the last report.
    case TouchPhase::Moved: {
        const float step = touch.deltaPosition.x * SteerPerPixel;
        // The steering trace in the alert text is only read on screen.
        if (!Runtime::NothingLooks()) GameCentral::ShowText(std::to_string(step));
        if (step != 0) SetHorizontalMove(step);
        break;
    }
    case TouchPhase::Ended: engine->SetCurrentSpeed(LiftedThrottle * PowerEngineSpeed); break;
    // A touch cancelled by the system does not ease off, so the last requested speed stands.
    case TouchPhase::Canceled: break;
    }
}

void GamePlayer::AddBuff(BuffType buffType) {
    EngineBasic* engine = m_Engine.Get();
    switch (buffType) {
    case BuffType::Fly:
        if (engine) engine->AddBuffFly(FlyForce, FlySpeed * PowerEngineSpeed);
        break;
    case BuffType::SpeedUp:
        if (engine) engine->AddSpeedUp(SpeedUpSpeed * PowerEngineSpeed);
        break;
    // The bubble goes to the leader, or to the second rider when this one leads: standings
    // starting 0, 3 trap rider 3 if this is rider 0, and standings starting 4, 0 trap rider 4.
    // That takes at least two entries, hence the size check.
    case BuffType::Bubble: {
        const auto rank = GameCentral::Rank;
        if (rank.size() < 2) {
            Log::Warning("GamePlayer: a bubble before the standings exist traps nobody");
            break;
        }
        Player* victim = GameCentral::GetPlayer(rank[0]);
        if (victim == this) victim = GameCentral::GetPlayer(rank[1]);
        // The victim's own AddDebuff decides whether the bubble takes hold; the alert with its
        // portrait is shown either way.
        if (victim) victim->AddDebuff(BuffType::Bubble);
        if (GameObject* alert = DialogAlert::GetCustomUI("UIAlertPropBubble"))
            if (auto* texture = alert->GetComponentInChildren<DialogTexture>(true))
                texture->AddInfo(
                    "", Resources::Load<Texture>("PropBubble"),
                    Resources::Load<Texture>("portrait" + std::to_string(victim ? victim->PlayerIndex : rank[0])));
        SoundEmitter::PlayAudioClipSound("addpropbuff");
        Pulse();
        break;
    }
    // Hits every registered rider but this one, and leaves each to apply its own strength or
    // refuse.
    case BuffType::Retard:
        for (int i = 0; i < GameCentral::PlayerCount; ++i)
            if (i != PlayerIndex)
                if (Player* other = GameCentral::GetPlayer(i)) other->AddDebuff(BuffType::Retard);
        DialogAlert::AddCustomUI("UIAlertPropRetard");
        SoundEmitter::PlayAudioClipSound("addpropbuff");
        Pulse();
        break;
    // The counter gives each run its own name, such as IInvincible0 and IInvincible1; under a
    // shared name a second prop would replace the first sequence.
    case BuffType::Invincible:
        // Each run ends its own invincibility, so a run in progress is left to finish.
        StartSequence("IInvincible" + std::to_string(m_invincibleRuns++), InvincibleRun());
        DialogAlert::AddCustomUI("UIAlertPropInvincible");
        SoundEmitter::PlayAudioClipSound("speedup");
        Pulse();
        break;
    case BuffType::SpeedDown:
        // An invincible rider ignores the hit entirely, without slowdown, sound or haptic.
        if (invincible) break;
        if (engine) engine->AddSpeedDown(SpeedDownSpeed * PowerEngineSpeed);
        SoundEmitter::PlayAudioClipSound("colliderenter");
        Pulse();
        break;
    }
}

// The gate for effects sent by other riders. Invincibility swaps the effect for an alert, and
// types other than Retard and Bubble do nothing.
void GamePlayer::AddDebuff(BuffType buffType) {
    if (invincible) {
        DialogAlert::AddCustomUI("UIAlertPropInvincibleTime");
        return;
    }
    if (buffType == BuffType::Retard)
        Retard();
    else if (buffType == BuffType::Bubble)
        StayPut(true);
}

void GamePlayer::Retard() {
    AddEffect("RetardEffect");
    // The fraction has to be negative, because the engine's penalty only falls while it is above
    // its target.
    if (EngineBasic* engine = m_Engine.Get()) engine->Retard(RetardSpeed * PowerEngineSpeed);
    SoundEmitter::PlayAudioClipSound("adddebuffretard");
}

// Sets the hold in two places: the flag here stops input, and the engine's flag cancels the speed.
// Switching on also schedules the matching switch off, so a caller only has to start the hold.
void GamePlayer::StayPut(bool on) {
    stayput = on;
    if (EngineBasic* engine = m_Engine.Get()) engine->StayPut(on);
    GameObject* mesh = MototbikeMesh.Get();
    if (on) {
        // The effect has its own timer of the same length as the hold, so the release below need
        // not find it.
        if (GameObject* effect = AddEffect("BubbleEffect")) Destroy(effect, StayPutTime);
        // Only the motorbike mesh is lifted; the rider's node stays where it is, and the release
        // lowers the mesh back to zero.
        if (mesh) BTool::Move(mesh->GetTransform(), {0, 1.5f, 0}, BubbleLiftTime, false, BTween::EaseType::Linear);
        Invoke(
            "StayPutOff", [this] { StayPut(false); }, StayPutTime);
        SoundEmitter::PlayAudioClipSound("adddebuffbubble");
    } else if (mesh) {
        BTool::Move(mesh->GetTransform(), {0, 0, 0}, BubbleLiftTime, false, BTween::EaseType::Linear);
    }
}

// The flag turns away new debuffs, while the engine ends any boost or penalty in progress and
// holds a constant boost. Switching off drops that boost to 0 at once.
void GamePlayer::Invincible(bool on) {
    invincible = on;
    if (EngineBasic* engine = m_Engine.Get()) engine->Invincible(on, InvincibleSpeed * PowerEngineSpeed);
}

Sequence GamePlayer::InvincibleRun() {
    Invincible(true);
    // Held as a handle because the effect may be destroyed during the wait; Get then gives null
    // and the clean-up below is skipped.
    Handle<GameObject> effect = AddEffect("InvincibleEffect");
    DialogAlert::AddCustomUI("UIAlertSpeedUp");
    co_await WaitSeconds{InvincibleTime};
    Invincible(false);
    if (GameObject* shown = effect.Get()) Destroy(shown);
}

} // namespace game
