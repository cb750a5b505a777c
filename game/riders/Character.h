// Marker on each character model: its animation controller and the head and
// helmet nodes. No behaviour of its own.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class Character : public engine::Component {
public:
    engine::Handle<engine::Animator> m_Animator;
    engine::Handle<engine::GameObject> Head;
    engine::Handle<engine::GameObject> Helmet;
};

} // namespace game
