// A light component. Only directional lights exist: the light shines along the
// object's forward (+z) axis; the renderer uses the first enabled one it finds.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {

enum class LightType { Directional };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1;

    // The first enabled directional light of an active object, or null.
    static Light* Main();
};

} // namespace engine
