// Marks a pop-up that offers a reward for watching a video; it has no behaviour
// of its own (the offer's buttons go through DialogActionButton).
#pragma once

#include "engine/core/Component.h"

namespace game {

class DialogRewardAdvertising : public engine::Component {};

} // namespace game
