// The daily sign-in pictures, painted in code at the size assets/ui/UIDaySign.json
// shows them: the day card, the larger seventh-day card, the "claimed" cover with
// its check mark, and the red dot of the menu's sign-in button.
#pragma once

namespace game {

// Paints once per process; later calls register the same textures again (after a Resources::Clear).
void RegisterDaySignPictures();

} // namespace game
