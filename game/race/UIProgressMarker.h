// Keeps a marker (the rider's pin) over the leading edge of a horizontally
// filled bar, so the pin travels along the progress bar with the fill.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class UiImage;
} // namespace engine

namespace game {

class UIProgressMarker : public engine::Component {
public:
    engine::Handle<engine::UiImage> Fill;

protected:
    void LateUpdate() override;
};

} // namespace game
