// Draws a texture (or plain colour without one) over the rectangle, showing the
// uvRect part of it: x, y = top-left in texture space, where (0, 0) is the
// texture's top-left corner and (1, 1) its bottom-right.
#pragma once

#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    engine::Rect uvRect{0, 0, 1, 1};

    void Build(UiDrawList& list, float groupAlpha) override;
};

} // namespace engine
