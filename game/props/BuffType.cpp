/*
 * Turns a prop kind into its fixed name and its resource name, so Fly gives "BufferFly".
 */
#include "game/props/BuffType.h"

namespace game {

const char* BuffTypeName(BuffType type) {
    switch (type) {
    case BuffType::Fly: return "Fly";
    case BuffType::SpeedUp: return "SpeedUp";
    case BuffType::Bubble: return "Bubble";
    case BuffType::Retard: return "Retard";
    case BuffType::Invincible: return "Invincible";
    case BuffType::SpeedDown: return "SpeedDown";
    }
    // Reached when a number cast to BuffType matches no enumerator; the resource name is then just
    // "Buffer".
    return "";
}

std::string BuffResourceName(BuffType type) { return std::string("Buffer") + BuffTypeName(type); }

} // namespace game
