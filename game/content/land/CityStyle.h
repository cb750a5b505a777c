// The look of each of the six city land chunks: road and pavement colours, the
// facade painted on its buildings, building sizes and the greenery, so every
// chunk of the drum reads as its own district.
#pragma once

#include <array>

#include "engine/render/Color.h"

namespace game {

enum class District { Downtown, OldTown, Seaside, NeonNight, Park, Industrial };

// How a facade tile (two windows by two floors) is painted.
enum class FacadeKind { Curtain, Punched, Shuttered, Lit, Stucco, Metal };

struct CityStyle {
    District district;
    FacadeKind facade;
    engine::Color facadeWall;  // wall between the windows (multiplied by the building tint)
    engine::Color facadePane;  // glass
    engine::Color facadeTrim;  // frames, shutters, lit panes
    engine::Color asphalt;
    engine::Color marking;
    engine::Color kerbA, kerbB;
    engine::Color pavement;
    engine::Color ground;
    std::array<engine::Color, 4> walls; // building tints, picked per building
    engine::Color roof;
    int minFloors, maxFloors;
    engine::Color leaves, trunk;
    engine::Color lampHead;
};

constexpr int CityStyleCount = 6;

// Style of chunk 0..5 (wrapped into range).
const CityStyle& CityStyleOf(int index);

} // namespace game
