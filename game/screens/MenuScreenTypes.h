// Registers the settings screen, the first-launch consent page and the version
// label with the UI type registry, with the fields and operations templates bind.
#pragma once

namespace game {

void RegisterMenuScreenTypes();

} // namespace game
