// A frame-by-frame picture animation: the picture steps through `textures`,
// one loop every loopTime seconds, and starts over.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"

namespace game {

class UIPlayFrame : public engine::Component {
public:
    engine::Handle<engine::RawImage> m_RawImage;
    std::vector<std::shared_ptr<engine::Texture>> textures;
    float loopTime = 1; // seconds per loop

    float time = 0; // in frames
    int frame = 0;

protected:
    void Update() override;
};

} // namespace game
