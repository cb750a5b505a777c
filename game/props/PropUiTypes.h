// Registers the prop alert panel's float-and-fade component with the UI type
// registry, so alert templates can carry it.
#pragma once

namespace game {

void RegisterPropUiTypes();

} // namespace game
