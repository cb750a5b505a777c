/*
 * Turns the animator's current state and its "angle" value into rotations of a rider's body and
 * head, and gives an animator the states and transitions this relies on. Each posing call picks
 * target angles from the state, moves the stored pose a limited step towards them and writes the
 * transforms if the pose changed. That pose carries over between calls, so a poser belongs to one
 * rider.
 */
#include "game/content/riders/CharacterPoser.h"

#include <cmath>

#include "engine/core/Runtime.h"

namespace game {

using namespace engine;

void CharacterPoser::operator()(Animator& animator, float dt) {
    // The pose is only seen: no collider hangs on the body or the head.
    if (Runtime::NothingLooks()) return;
    const std::string& state = animator.CurrentState();
    const bool fallen = state == "gameover";
    // An input of 0.1 gives a target of -6 degrees; from 0.25 on, the 15 degree limit holds.
    float leanTarget = fallen ? 0 : mathf::Clamp(-animator.GetFloat("angle") * kLeanPerInput, -kMaxLean, kMaxLean);
    float pitchTarget = fallen ? kSlump : (state == "prepare" ? 12.0f : 4.0f);
    float nodTarget = state == "prepare" ? -10.0f : (fallen ? 20.0f : 0.0f);
    // With dt 0.02 the lean moves at most 2.8 degrees, pitch and nod half of that.
    const float step = kRate * dt;
    const float lean = mathf::MoveTowards(m_lean, leanTarget, step);
    const float pitch = mathf::MoveTowards(m_pitch, pitchTarget, step * 0.5f);
    const float nod = mathf::MoveTowards(m_nod, nodTarget, step * 0.5f);
    // A settled pose is left alone: most frames nothing moves.
    if (m_posed && lean == m_lean && pitch == m_pitch && nod == m_nod) return;
    // The flag lets the first pose through even when it equals the zero starting values, as it can
    // with dt 0.
    m_posed = true;
    m_lean = lean;
    m_pitch = pitch;
    m_nod = nod;
    if (GameObject* body = m_body.Get()) body->GetTransform().SetLocalEulerAngles({m_pitch, 0, m_lean});
    if (GameObject* head = m_head.Get()) head->GetTransform().SetLocalEulerAngles({m_nod, 0, -m_lean * 0.5f});
}

void SetUpCharacterAnimator(Animator& animator) {
    animator.AddState("init", 0, false);
    animator.AddState("idle", 1, true);
    animator.AddState("prepare", 0.6f, false);
    animator.AddState("gameover", 1, false);
    animator.AddState("left", 0.3f, true);
    animator.AddState("right", 0.3f, true);
    animator.SetFloat("angle", 0);
    animator.SetBool("idle", false);

    auto steeringLeft = [](const Animator& a) { return a.GetFloat("angle") < -0.01f; };
    auto steeringRight = [](const Animator& a) { return a.GetFloat("angle") > 0.01f; };
    auto settled = [](const Animator& a) { return a.GetBool("idle"); };
    animator.AddTransition("prepare", "idle", [](const Animator& a) { return a.NormalizedTime() >= 1; });
    // An angle within 0.01 of zero starts no turn, and returning there does not end one: that
    // takes the "idle" bool.
    for (const char* from : {"idle", "right"}) animator.AddTransition(from, "left", steeringLeft);
    for (const char* from : {"idle", "left"}) animator.AddTransition(from, "right", steeringRight);
    animator.AddTransition("left", "idle", settled);
    animator.AddTransition("right", "idle", settled);
}

} // namespace game
