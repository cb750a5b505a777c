// Clips the object's descendants to its own rectangle: their draw commands get
// the rectangle's screen bounds as a scissor (nested masks intersect) and they
// take no pointer hits outside it. showMaskGraphic=false hides the graphic on
// the mask's own object but keeps the clip. Rotated masks clip to their bounds.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class Mask final : public Component {
public:
    bool showMaskGraphic = true;

    // An enabled Mask or RectMask2D sits on the object.
    static bool Clips(const GameObject& object);

protected:
    void Awake() override;
};

// The same clip without a graphic of its own.
class RectMask2D final : public Component {
protected:
    void Awake() override;
};

} // namespace engine
