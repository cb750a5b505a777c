/*
 * Binds the template name UIRaceHint to its class and three fields, each under the same name as
 * its member.
 */
#include "game/race/RaceHintTypes.h"

#include "engine/ui/UiTypeRegistry.h"
#include "game/race/UIRaceHint.h"

namespace game {

void RegisterRaceHintTypes() {
    engine::UiTypeRegistry::Register<UIRaceHint>("UIRaceHint")
        .Field("holdTime", &UIRaceHint::holdTime)
        .Field("fadeTime", &UIRaceHint::fadeTime)
        .Field("endsWhenDriving", &UIRaceHint::endsWhenDriving);
}

} // namespace game
