#include "game/screens/UIPlayFrame.h"

#include "engine/core/Time.h"

namespace game {

void UIPlayFrame::Update() {
    if (textures.empty()) return; // nothing to show
    const auto count = static_cast<float>(textures.size());
    // A loop time of zero (or less) holds the first frame instead of running at infinite speed.
    if (loopTime > 0) time += engine::Time::DeltaTime() * count / loopTime;
    if (!(time < count)) time = 0;
    frame = static_cast<int>(time);
    if (engine::RawImage* image = m_RawImage.Get()) image->texture = textures[static_cast<size_t>(frame)];
}

} // namespace game
