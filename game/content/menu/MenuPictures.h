// The pictures of the menu and its small screens, painted in code and
// registered as textures under "Menu/": the race button, the round page
// buttons with their icons (equipment, store, sign-in, settings), the title
// ribbon, and the on/off switch of the settings screen. Each is painted at the
// size the templates show it on the 1080 x 1920 reference screen.
#pragma once

namespace game {

// Paints once per process; later calls register the same pictures again (after a Resources::Clear).
void RegisterMenuPictures();

} // namespace game
