// The race hints' component types for UI templates ("UIRaceHint").
#pragma once

namespace game {

void RegisterRaceHintTypes();

} // namespace game
