// The race/menu screen's root component: it marks the game's main UI canvas, under which the dialog layer lives.
#pragma once

#include "engine/core/Component.h"

namespace game {

class UICanvas : public engine::Component {};

} // namespace game
