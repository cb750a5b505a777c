// Pictures the prop alerts show: "PropBubble" and the riders' portraits
// "portrait0" to "portrait5" (helmet in each rider's colours).
#pragma once

namespace game {

void RegisterRiderPictures();

} // namespace game
