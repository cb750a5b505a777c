// The synthesis screen's badges, painted in code and registered under "Equips/":
// "Equips/SynthesisCheck" (a picked item), "Equips/SynthesisLock" (an item that
// cannot join the current merge: a dark veil with a padlock, laid over the cell)
// and "Equips/SynthesisTag" (the pill under the equipped caption).
#pragma once

#include "engine/render/Image.h"

namespace game {

engine::Image PaintSynthesisCheck(int size = 72);
engine::Image PaintSynthesisLock(int size = 128);
engine::Image PaintSynthesisTag(int width = 132, int height = 48);

// Paints once per process; later calls register the same textures again (after a Resources::Clear).
void RegisterSynthesisPictures();

} // namespace game
