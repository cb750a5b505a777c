// The prop prefabs "Buffer" + each BuffType name (a ramp, a boost pad, three
// floating pick-ups and the obstacle with its models "Obstacle/..."), each with
// its trigger and Buffer component, placed from the drum axis like the chunks.
#pragma once

#include <string>
#include <vector>

namespace game {

// The obstacle models, in BuffNames order; the barrier sits on the centre line.
const std::vector<std::string>& ObstacleModelNames();
constexpr int kObstacleStayCenter = 3;

void RegisterPropContent();

} // namespace game
