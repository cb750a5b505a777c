// The bold face the game's captions and numbers use, named in the fonts settings.
#pragma once

#include <memory>

#include "engine/text/Font.h"

namespace game {

// Loaded once; the default face (with one warning per call) when the setting names none that loads.
std::shared_ptr<engine::Font> BoldFont();

} // namespace game
