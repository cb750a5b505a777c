// The race scene's screen: the canvas, the race HUD template "UICanvas" in it
// and the level, gold and diamond widgets in its top strip.
#pragma once

namespace game {

constexpr const char* kRaceHudTemplate = "UICanvas";

// Without the template the screen is a bare `UICanvas`: the race still runs and
// pop-ups still show, only the HUD is missing (logged).
void BuildRaceScreen();

} // namespace game
