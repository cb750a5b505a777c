// Registers the dialog components and the small UI effect widgets with the UI
// type registry, with the fields and operations templates may set and bind.
#pragma once

namespace game {

void RegisterScreenTypes();

} // namespace game
