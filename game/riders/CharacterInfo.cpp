/*
 * Keeps one shared table of names, built on first use.
 */
#include "game/riders/CharacterInfo.h"

namespace game {

CharacterInfo& CharacterInfo::Instance() {
    static CharacterInfo instance;
    return instance;
}

} // namespace game
