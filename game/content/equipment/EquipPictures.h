// The equipment pictures, painted in code and registered as textures under
// "Equips/": an icon per body ("Equips/MotorcycleBody_" 0-2, side views of the
// 3D bodies) and per wheel ("Equips/MotorcycleWheel_" 0-17), the empty-slot
// pictures ("..._-1"), and the quality backgrounds "Equips/EquipsBackground_" +
// quality name, which the icons sit on.
#pragma once

#include "engine/render/Color.h"
#include "engine/render/Image.h"
#include "game/content/equipment/MotorbikeBodyDesign.h"
#include "game/content/equipment/MotorbikeWheelDesign.h"
#include "game/equipment/EquipLevelType.h"
#include "game/equipment/EquipType.h"

namespace game {

// Icons and backgrounds are square, this many pixels a side.
inline constexpr int kEquipPictureSize = 128;

// The colour that marks each quality: grey, blue, purple, gold.
engine::Color EquipQualityColor(EquipLevelType quality);

engine::Image PaintWheelIcon(const MotorbikeWheelDesign& design, int size = kEquipPictureSize);
engine::Image PaintBodyIcon(const MotorbikeBodyDesign& design, int size = kEquipPictureSize);
engine::Image PaintEmptySlot(EquipType type, int size = kEquipPictureSize);
engine::Image PaintQualityBackground(EquipLevelType quality, int size = kEquipPictureSize);

// Paints once per process; later calls register the same textures again (after a Resources::Clear).
void RegisterEquipPictures();

} // namespace game
