// Marks a root canvas whose graphics take pointer raycasts (EventSystem.h).
// A canvas without one is display only; canvases nested in it are covered by it.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class GraphicRaycaster final : public Component {};

} // namespace engine
