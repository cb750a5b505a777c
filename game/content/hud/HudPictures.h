// The race screen's pictures, painted in code and registered under "Hud/...":
// the start button, speedometer plate, progress bar with its rider marker and
// flag, standings rows and place badges, back button, results ribbons and cells.
#pragma once

namespace game {

void RegisterHudPictures();

} // namespace game
