/*
 * Adds up idle time; input or a non-idling scene zeroes it.
 */
#include "app/FramePacer.h"

void FramePacer::Note(bool inputActive, bool mayIdle, float dt) {
    if (inputActive || !mayIdle)
        m_idleFor = 0;
    else
        m_idleFor += dt;
}
