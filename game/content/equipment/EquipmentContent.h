// Registers the equipment content: the motorbike models "Equips/prefabMotorbikeBody_"
// 0-6 (0-2 the catalogue, 3-6 the computer riders' bikes) with their "WheelFrontPoint"
// and "WheelBackPoint" nodes, the wheels "Equips/prefabMotorbikeWheel_" 0-17, each
// spinning with a WheelRotateSelf about its axle, and the pictures (EquipPictures.h).
#pragma once

#include <string>

namespace game {

inline constexpr const char* kMotorbikeBodyPrefabPrefix = "Equips/prefabMotorbikeBody_";
inline constexpr const char* kMotorbikeWheelPrefabPrefix = "Equips/prefabMotorbikeWheel_";
inline constexpr const char* kWheelFrontPointName = "WheelFrontPoint";
inline constexpr const char* kWheelBackPointName = "WheelBackPoint";

void RegisterEquipmentContent();

} // namespace game
