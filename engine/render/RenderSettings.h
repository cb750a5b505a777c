// Scene-wide lighting and fog the renderer reads every frame: ambient colour and
// distance fog (linear between start and end, or exponential by density).
// Fog is measured as the distance from the camera to the vertex.
#pragma once

#include "engine/render/Color.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings {
public:
    static inline Color ambientLight{0.35f, 0.35f, 0.38f, 1};
    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::Linear;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1};
    static inline float fogStartDistance = 0;
    static inline float fogEndDistance = 300;
    static inline float fogDensity = 0.01f;

    // Back to the defaults above (tests, scene loads that want a clean slate).
    static void Reset() {
        ambientLight = {0.35f, 0.35f, 0.38f, 1};
        fog = false;
        fogMode = FogMode::Linear;
        fogColor = {0.5f, 0.5f, 0.5f, 1};
        fogStartDistance = 0;
        fogEndDistance = 300;
        fogDensity = 0.01f;
    }
};

} // namespace engine
