/*
 * Maps each animation state to its controller name through a switch with one case per enumerator.
 */
#include "game/riders/AnimatorCharacterClip.h"

namespace game {

const char* AnimatorCharacterClipName(AnimatorCharacterClip clip) {
    switch (clip) {
    case AnimatorCharacterClip::init: return "init";
    case AnimatorCharacterClip::idle: return "idle";
    case AnimatorCharacterClip::prepare: return "prepare";
    case AnimatorCharacterClip::gameover: return "gameover";
    case AnimatorCharacterClip::left: return "left";
    case AnimatorCharacterClip::right: return "right";
    }
    // Only a value cast from outside the enumerators gets here.
    return "";
}

} // namespace game
