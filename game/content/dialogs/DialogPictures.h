// The pictures of the pop-ups, painted in code and registered as textures: the
// panels, buttons, toast pieces and reward art the templates in assets/ui name,
// plus "DialogGoldIcon" and "DialogDiamondIcon" that the store and the daily
// sign-in show. Each picture is painted at the size its template shows it on
// the 1080 x 1920 reference screen, so it lands pixel for pixel. The panels, the
// text box and the buttons repeat along x (and the text box along y too), so they
// are kept narrow and drawn in slices (PictureOptions::repeatX / repeatY).
#pragma once

namespace game {

// Paints once per process; later calls register the same pictures again (after a Resources::Clear).
void RegisterDialogPictures();

} // namespace game
