// The currency widgets' pictures, painted in code and registered as textures
// under "Progress/": the dark pill behind each counter, the gold coin, the
// diamond, the level star badge and the round "+" button; plus the bold face
// "Fonts/Bold" their numbers use. Painted at the size the widget templates show
// them on the 1080 x 1920 reference screen.
#pragma once

namespace game {

// Paints once per process; later calls register the same pictures again (after a Resources::Clear).
void RegisterProgressPictures();

} // namespace game
