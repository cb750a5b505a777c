// The race hints' banners, painted in code and registered as textures: a
// coloured ribbon with an icon and a bold outlined caption for "RaceHint/TapToDrive",
// "RaceHint/SpeedUp", "RaceHint/Retard", "RaceHint/Invincible",
// "RaceHint/InvincibleTime" and "RaceHint/Bubble" (its icon spot is left to the
// template, which shows the trapped rider's portrait there). The templates
// assets/ui/UIAlert*.json show them; each is painted at the size it is shown
// on the 1080 x 1920 reference screen.
#pragma once

namespace game {

// Paints once per process; later calls register the same pictures again (after a Resources::Clear).
void RegisterRaceHintPictures();

} // namespace game
