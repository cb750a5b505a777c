// Painted facade tiles for the city blocks: two windows by two floors per tile,
// repeated over a building's walls (the chunk builder maps FacadeTileWidth by
// FacadeTileHeight world units onto one tile).
#pragma once

#include <memory>

#include "engine/render/Texture.h"
#include "game/content/land/CityStyle.h"

namespace game {

constexpr float FacadeCell = 3.0f;   // world units per window across
constexpr float FacadeFloor = 3.2f;  // world units per floor
constexpr float FacadeTileWidth = 2 * FacadeCell;
constexpr float FacadeTileHeight = 2 * FacadeFloor;

// A repeating 64 x 64 tile; the top-left pixel is plain wall (roofs sample it).
std::shared_ptr<engine::Texture> PaintFacade(const CityStyle& style);

} // namespace game
