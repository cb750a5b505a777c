/*
 * Turns an animation parameter into its controller name; a value outside the enumerators yields an
 * empty string, not null.
 */
#include "game/riders/AnimatorCharacterParameters.h"

namespace game {

const char* AnimatorCharacterParametersName(AnimatorCharacterParameters parameter) {
    switch (parameter) {
    case AnimatorCharacterParameters::angle: return "angle";
    case AnimatorCharacterParameters::idle: return "idle";
    }
    return "";
}

} // namespace game
