// Meshes of the motorbike bodies and wheels, built from their designs. A body
// faces +z with its wheels touching y = 0; a wheel is centred on its axle, which
// runs along x. Each stays within a few hundred triangles (six bikes race at once).
#pragma once

#include <memory>

#include "engine/render/Mesh.h"
#include "game/content/equipment/MotorbikeBodyDesign.h"
#include "game/content/equipment/MotorbikeWheelDesign.h"

namespace game {

std::shared_ptr<engine::Mesh> BuildMotorbikeBodyMesh(const MotorbikeBodyDesign& design);
std::shared_ptr<engine::Mesh> BuildMotorbikeWheelMesh(const MotorbikeWheelDesign& design);

// Wheel proportions, shared with the painted pictures.
inline constexpr float kTyreInnerRadius = 0.215f;
inline constexpr float kRimInnerRadius = 0.19f;
inline constexpr float kHubRadius = 0.045f;

} // namespace game
