// Poses a character model from its animator: the upper body leans into the
// steering input ("angle") and slumps forward in the "gameover" state; the head
// nods on "prepare". Smoothed, so state changes never snap.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace game {

class CharacterPoser {
public:
    static constexpr float kLeanPerInput = 60; // degrees of body roll per unit of steering input
    static constexpr float kMaxLean = 15;
    static constexpr float kSlump = 38; // forward pitch of the body after a fall
    static constexpr float kRate = 140; // degrees per second towards the target pose

    CharacterPoser(engine::GameObject* body, engine::GameObject* head) : m_body(body), m_head(head) {}

    void operator()(engine::Animator& animator, float dt);

private:
    engine::Handle<engine::GameObject> m_body;
    engine::Handle<engine::GameObject> m_head;
    float m_lean = 0;
    float m_pitch = 0;
    float m_nod = 0;
    bool m_posed = false;
};

// The states and parameters of a rider's controller, with its transitions.
void SetUpCharacterAnimator(engine::Animator& animator);

} // namespace game
